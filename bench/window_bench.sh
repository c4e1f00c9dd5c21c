#!/usr/bin/env bash
# The key probe's real window under virtual X servers, each figure beside the
# same figure of a bare X11 program (x11_floor) taken in the same run, and
# its goal a ratio to that floor, so that the machine's load moves both: the
# time to present a whole frame and a clock tick at scales 1 to 4 (timed
# inside the probe, the wait for the server's copy of the frame before
# included; the floor puts a ready image and waits for the server; each the
# best of several runs, the probe's alternating with the floor's: a frame
# written by one process and read by the X server costs twice as much or
# more whenever a virtual machine runs the two on cores that share no cache,
# which a program cannot choose and the floor, whose image is never
# rewritten, does not pay), exec to
# the first frame (the probe's own stamp, and seen by a poller grabbing a
# small patch every millisecond), idle CPU and wake-ups while it waits for
# keys (the floor puts the clock's box once a second), peak memory.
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
readonly keyprobe=$build/velmora2-keyprobe poller=$build/frame_poller floor=$build/x11_floor
readonly title="Velmora II"
readonly present_frames=1000
readonly starts=5
# The screen whose window fits the frame at each scale, with no window
# manager: 1 to 4.
readonly screens=(1024x768x24 1280x1024x24 1920x1440x24 2560x1920x24)
readonly rounds=5
# Goals by scale, ratios to the floor; "-" is a figure without one.
readonly full_goals=(1.3 1.3 1.3 1.3) tick_goals=(- 1.0 - -)

# shellcheck source=tests/e2e/virtual_display.sh
source "$root/tests/e2e/virtual_display.sh"
require_tools window_bench 2 Xvfb xdotool
for tool in "$keyprobe" "$poller" "$floor"; do
  [[ -x $tool ]] || { echo "window_bench: no $tool (-b)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'stop_processes; rm -rf "$work"' EXIT

# shellcheck source=bench/goal_report.sh
source "$root/bench/goal_report.sh"
echo "window_bench: $keyprobe"

# --- presentation at each scale, the floor's alternating with the probe's ----
for index in "${!screens[@]}"; do
  scale=$((index + 1))
  start_virtual_display "${screens[index]}" "$work" ||
    { echo "window_bench: Xvfb did not start" >&2; exit 2; }
  fulls=() ticks=() floor_fulls=() floor_ticks=()
  for _ in $(seq "$rounds"); do
    "$floor" present "$scale" "$present_frames" >"$work/floor"
    "$keyprobe" --present-bench "$present_frames" >"$work/present"
    floor_fulls+=("$(awk '/^floor-full-ms/ { print $2 }' "$work/floor")")
    floor_ticks+=("$(awk '/^floor-clock-tick-ms/ { print $2 }' "$work/floor")")
    fulls+=("$(awk '/^present-full-ms/ { print $2 }' "$work/present")")
    ticks+=("$(awk '/^present-clock-tick-ms/ { print $2 }' "$work/present")")
  done
  stop_processes
  [[ ${#fulls[@]} -eq $rounds && ${#ticks[@]} -eq $rounds && -n ${floor_fulls[0]} ]] ||
    { echo "window_bench: no present times at x$scale" >&2; exit 1; }
  report_ratio "present, whole frame, x$scale" "$(least "${fulls[@]}")" \
    "$(least "${floor_fulls[@]}")" ms "${full_goals[index]}"
  note "  the $rounds runs, the floor's" "$(echo "${fulls[*]}" | tr ' ' '/'), $(echo "${floor_fulls[*]}" | tr ' ' '/')" ms
  report_ratio "present, clock tick, x$scale" "$(least "${ticks[@]}")" \
    "$(least "${floor_ticks[@]}")" ms "${tick_goals[index]}"
done

# --- first frame, idle, memory at scale 2 -----------------------------------
start_virtual_display "${screens[1]}" "$work" || { echo "window_bench: Xvfb did not start" >&2; exit 2; }
floor_starts 2 "$starts" "$work" || exit 1
sleep 1.5
run0=$(run_ns "$floor_pid") sw0=$(switches "$floor_pid") x0=$(run_ns "$xvfb_pid")
sleep "$idle_seconds"
floor_run=$(($(run_ns "$floor_pid") - run0)) floor_sw=$(($(switches "$floor_pid") - sw0))
floor_x=$(($(run_ns "$xvfb_pid") - x0))
floor_peak=$(peak_mb "$floor_pid")
kill -TERM "$floor_pid"
wait "$floor_pid" 2>/dev/null || true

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
note "exec to first frame, own stamp (median)" "$(median "${stamps[@]}")" ms
report_ratio "exec to first frame seen (median)" "$(median "${polled[@]}")" "$floor_first_ms" ms 1.5

sleep 1.5
run0=$(run_ns "$program_pid") sw0=$(switches "$program_pid") x0=$(run_ns "$xvfb_pid")
sleep "$idle_seconds"
run1=$(run_ns "$program_pid") sw1=$(switches "$program_pid") x1=$(run_ns "$xvfb_pid")
per_second() { awk -v value="$1" -v seconds="$idle_seconds" -v unit="$2" \
  'BEGIN { printf "%.4f", value / unit / seconds }'; }
report_ratio "idle: wake-ups" "$(per_second $((sw1 - sw0)) 1)" "$(per_second "$floor_sw" 1)" /s 2
report_ratio "idle: CPU" "$(per_second $((run1 - run0)) 1e7)" "$(per_second "$floor_run" 1e7)" % 3
report_ratio "idle: X server CPU" "$(per_second $((x1 - x0)) 1e7)" "$(per_second "$floor_x" 1e7)" % 1.5

report_ratio "peak memory (VmHWM)" "$(peak_mb "$program_pid")" "$floor_peak" MB 1.5
kill -TERM "$program_pid"
code=0
wait "$program_pid" || code=$?
program_pid=""
[[ $code -eq 255 ]] || echo "note: the key probe ended with $code on SIGTERM, not 255"
exit_with_goals
