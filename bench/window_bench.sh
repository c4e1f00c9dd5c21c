#!/usr/bin/env bash
# The key probe's real window under virtual X servers, each figure beside its
# goal: the time to present a whole frame and a clock tick at scales 1 to 4
# (timed inside the probe, the X server's copy included), exec to the first
# frame (the probe's own stamp, and seen by a poller grabbing a small patch
# every millisecond), idle CPU and wake-ups while it waits for keys, peak
# memory.
#
# usage: window_bench.sh [-b BUILD_DIR] [-t SECONDS]
#   -b  the build with velmora2-keyprobe and frame_poller
#       (default: build/release)
#   -t  seconds of idling measured (default 10)
# Exits 1 when a goal is missed or a figure could not be taken.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/release
idle_seconds=10
while getopts "b:t:" option; do
  case $option in
    b) build=$(realpath "$OPTARG") ;;
    t) idle_seconds=$OPTARG ;;
    *) sed -n '2,13p' "$0" >&2; exit 2 ;;
  esac
done
readonly keyprobe=$build/velmora2-keyprobe poller=$build/frame_poller
readonly title="Velmora II"
readonly present_frames=1000
readonly starts=5
# The screen whose window fits the frame at each scale, with no window
# manager: 1 to 4.
readonly screens=(1024x768x24 1280x1024x24 1920x1440x24 2560x1920x24)
# Goals by scale; "-" is a figure without one.
readonly full_goals=(- 1 - -) tick_goals=(- 0.1 - 0.2)

# shellcheck source=tests/e2e/virtual_display.sh
source "$root/tests/e2e/virtual_display.sh"
require_tools window_bench 2 Xvfb xdotool
for tool in "$keyprobe" "$poller"; do
  [[ -x $tool ]] || { echo "window_bench: no $tool (-b)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'stop_processes; rm -rf "$work"' EXIT

# shellcheck source=bench/goal_report.sh
source "$root/bench/goal_report.sh"
echo "window_bench: $keyprobe"

figure() {
  if [[ $4 == - ]]; then note "$1" "$2" "$3"; else report "$@"; fi
}

# --- presentation at each scale --------------------------------------------
for index in "${!screens[@]}"; do
  scale=$((index + 1))
  rm -f "$work/display"
  start_virtual_display "${screens[index]}" "$work" ||
    { echo "window_bench: Xvfb did not start" >&2; exit 2; }
  "$keyprobe" --present-bench "$present_frames" >"$work/present"
  stop_processes
  full=$(awk '/^present-full-ms/ { print $2 }' "$work/present")
  tick=$(awk '/^present-clock-tick-ms/ { print $2 }' "$work/present")
  [[ -n $full && -n $tick ]] || { echo "window_bench: no present times at x$scale" >&2; exit 1; }
  figure "present, whole frame, x$scale" "$full" ms "${full_goals[index]}"
  figure "present, clock tick, x$scale" "$tick" ms "${tick_goals[index]}"
done

# --- first frame, idle, memory at scale 2 -----------------------------------
rm -f "$work/display"
start_virtual_display "${screens[1]}" "$work" || { echo "window_bench: Xvfb did not start" >&2; exit 2; }
stamps=() polled=()
for run in $(seq "$starts"); do
  # shellcheck disable=SC2086 # the patch is four words
  "$poller" first "$title" 320 0 1 480 >"$work/poll" &
  poller_pid=$!
  start=$EPOCHREALTIME
  "$keyprobe" --stamp-first-frame >"$work/program.out" 2>"$work/program.err" </dev/null &
  program_pid=$!
  wait "$poller_pid" || { echo "window_bench: no first frame seen" >&2; exit 1; }
  for _ in $(seq 100); do
    [[ -s $work/program.err ]] && break
    sleep 0.01
  done
  stamps+=("$(awk -v start="$start" '/^first-frame-unix-ns/ {
    printf "%.1f", $2 / 1e6 - start * 1000 }' "$work/program.err")")
  polled+=("$(awk -v start="$start" '/^first-frame-unix-ns/ {
    printf "%.1f", $2 / 1e6 - start * 1000 }' "$work/poll")")
  if ((run < starts)); then
    kill -TERM "$program_pid"
    wait "$program_pid" || true
  fi
done
report "exec to first frame, own stamp (median)" "$(median "${stamps[@]}")" ms 100
report "exec to first frame seen (median)" "$(median "${polled[@]}")" ms 100

sleep 1.5
run0=$(run_ns "$program_pid") sw0=$(switches "$program_pid") x0=$(run_ns "$xvfb_pid")
sleep "$idle_seconds"
run1=$(run_ns "$program_pid") sw1=$(switches "$program_pid") x1=$(run_ns "$xvfb_pid")
report "idle: wake-ups" "$(awk "BEGIN { printf \"%.2f\", ($sw1 - $sw0) / $idle_seconds }")" /s 2
report "idle: CPU" "$(awk "BEGIN { printf \"%.4f\", ($run1 - $run0) / 1e7 / $idle_seconds }")" % 0.05
report "idle: X server CPU" "$(awk "BEGIN { printf \"%.4f\", ($x1 - $x0) / 1e7 / $idle_seconds }")" % 0.02

peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$program_pid/status")
report "peak memory (VmHWM)" "$(awk -v kb="$peak_kb" 'BEGIN { printf "%.1f", kb / 1000 }')" MB 20
kill -TERM "$program_pid"
code=0
wait "$program_pid" || code=$?
program_pid=""
[[ $code -eq 255 ]] || echo "note: the key probe ended with $code on SIGTERM, not 255"
exit_with_goals
