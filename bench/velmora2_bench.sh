#!/usr/bin/env bash
# velmora2 itself in a real window under a virtual X server, each figure
# beside its goal, and where load moves a figure, beside the same figure of a
# bare X11 program (x11_floor) taken in the same run, the goal a ratio to it:
# - exec to the first frame beyond the console phase's pauses, seen by a
#   poller that grabs a small patch of the window every millisecond (median
#   of several starts), at scale 2 and at scale 1; peak memory after it;
# - in every waiting screen (password gate, main menu, exit question,
#   Information submenu, each information box): the program's CPU from the
#   kernel's run time of all its threads and the X server's beside it, each
#   beside the floor's while it puts the clock's box once a second, and
#   wake-ups per second from the threads' voluntary context switches;
# - how late the clock's seconds change on screen after the wall clock's,
#   the worst over a while; peak memory over the session.
#
# usage: velmora2_bench.sh [-b BUILD_DIR] [-s WxHxDEPTH] [-t SECONDS]
#   -b  the build with velmora2, velmora2-config and frame_poller
#       (default: build/release)
#   -s  the virtual screen (default 1280x1024x24: the window at scale 2)
#   -t  seconds measured in each waiting screen (default 10)
# Exits 1 when a goal is missed or a figure could not be taken.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/release
screen=1280x1024x24
idle_seconds=10
while getopts "b:s:t:" option; do
  case $option in
    b) build=$(realpath "$OPTARG") ;;
    s) screen=$OPTARG ;;
    t) idle_seconds=$OPTARG ;;
    *) sed -n '2,18p' "$0" >&2; exit 2 ;;
  esac
done
readonly program=$build/velmora2 config_tool=$build/velmora2-config poller=$build/frame_poller
readonly floor=$build/x11_floor
readonly title="Velmora II"
readonly pauses_ms=654  # the console phase's pauses: 99 + 111 + 111 + 333
readonly starts=5
readonly clock_seconds=30
# A column through the middle of the frame, and the clock box (layout.h).
readonly first_patch="320 0 1 480" clock_patch="550 11 79 15"

# shellcheck source=tests/e2e/virtual_display.sh
source "$root/tests/e2e/virtual_display.sh"
require_tools velmora2_bench 2 Xvfb xdotool
for tool in "$program" "$config_tool" "$poller" "$floor"; do
  [[ -x $tool ]] || { echo "velmora2_bench: no $tool (-b)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'stop_processes; rm -rf "$work"' EXIT

# Password "Heslo1", log on, a few records.
mkdir -p "$work/run/ZAZNAMY"
echo Heslo1 | "$config_tool" --password-stdin --log on --output "$work/run/velmora2.cfg" >/dev/null
for name in ADRESAR.TXT CENIK.TXT FAKTURY.DAT; do echo zaznam >"$work/run/ZAZNAMY/$name"; done

# shellcheck source=bench/goal_report.sh
source "$root/bench/goal_report.sh"
echo "velmora2_bench: $program on a $screen screen"

# per_second NS: CPU nanoseconds over the idle time, in per cent.
per_second() { awk -v ns="$1" -v seconds="$idle_seconds" 'BEGIN { printf "%.4f", ns / 1e7 / seconds }'; }

# --- first frame and memory, at scale 1 and on the session's screen ------------
# start_program: velmora2 started with the poller watching; sets program_pid
# and adds the milliseconds from exec to its first frame beyond the pauses to
# firsts.
start_program() {
  # shellcheck disable=SC2086 # the patch is four words
  "$poller" first "$title" $first_patch >"$work/poll" &
  local poller_pid=$!
  local start=$EPOCHREALTIME
  (cd "$work/run" && exec "$program") >"$work/out" 2>"$work/err" &
  program_pid=$!
  wait "$poller_pid" || { echo "velmora2_bench: no first frame (see $work/err)" >&2; exit 1; }
  firsts+=("$(awk -v start="$start" -v pauses="$pauses_ms" \
    '/^first-frame-unix-ns/ { printf "%.1f", $2 / 1e6 - start * 1000 - pauses }' "$work/poll")")
}

# starts SCREEN SCALE: the floor's starts and then velmora2's on a screen of
# their own, their first frames and memory beside each other; the last
# velmora2 is left running.
starts() {
  start_virtual_display "$1" "$work" || { echo "velmora2_bench: Xvfb did not start" >&2; exit 2; }
  floor_starts "$2" "$starts" "$work" || exit 1
  sleep 1.5
  local floor_peak run0 x0
  floor_peak=$(peak_mb "$floor_pid")
  # The floor idling as the program's screens do, its clock box put once a
  # second.
  run0=$(run_ns "$floor_pid") x0=$(run_ns "$xvfb_pid")
  sleep "$idle_seconds"
  floor_cpu=$(per_second $(($(run_ns "$floor_pid") - run0)))
  floor_x_cpu=$(per_second $(($(run_ns "$xvfb_pid") - x0)))
  kill -TERM "$floor_pid"
  wait "$floor_pid" 2>/dev/null || true
  firsts=()
  for _ in $(seq $((starts - 1))); do
    start_program
    kill -TERM "$program_pid"
    wait "$program_pid" || true
  done
  start_program
  report_ratio "x$2: exec to first frame beyond the pauses" "$(median "${firsts[@]}")" \
    "$floor_first_ms" ms 1.5
  note "  the $starts starts" "$(echo "${firsts[*]}" | tr ' ' '/')" ms
  sleep 1.5
  report_ratio "x$2: peak memory after the first frame" "$(peak_mb "$program_pid")" "$floor_peak" \
    MB 1.5
  session_floor_peak=$floor_peak
}

starts 1024x768x24 1
kill -TERM "$program_pid"
wait "$program_pid" || true
stop_processes
starts "$screen" 2

# --- each waiting screen --------------------------------------------------------
# idle NAME WAKE_GOAL: the figures of the screen now shown, after a moment to
# settle.
idle() {
  sleep 1.5
  local run0 x0 sw0 run1 x1 sw1
  run0=$(run_ns "$program_pid") x0=$(run_ns "$xvfb_pid") sw0=$(switches "$program_pid")
  sleep "$idle_seconds"
  run1=$(run_ns "$program_pid") x1=$(run_ns "$xvfb_pid") sw1=$(switches "$program_pid")
  kill -0 "$program_pid" 2>/dev/null || { echo "velmora2_bench: the program ended" >&2; exit 1; }
  report "$1: wake-ups" "$(awk "BEGIN { printf \"%.2f\", ($sw1 - $sw0) / $idle_seconds }")" /s "$2"
  report_ratio "$1: CPU" "$(per_second $((run1 - run0)))" "$floor_cpu" % 3
  report_ratio "$1: X server CPU" "$(per_second $((x1 - x0)))" "$floor_x_cpu" % 1.5
}

keys() { xdotool key --delay 40 "$@"; }

idle "password gate" 0.2
keys H e s l o 1 Return
idle "main menu" 2
keys F10
idle "exit question" 2
keys n i
idle "Information submenu" 2
keys o
idle "program information box" 2
keys Escape a
idle "author information box" 2
keys Escape Escape

# --- the clock against the wall clock ----------------------------------------------
# Each change of the clock box, stamped by the poller, lags the wall clock's
# whole second by the stamp's part of a second.
sleep 1.5
# shellcheck disable=SC2086 # the patch is four words
"$poller" changes "$title" "$clock_seconds" $clock_patch >"$work/clock"
read -r changes worst < <(awk '/^change-unix-ns/ {
    lag = ($2 % 1000000000) / 1e6; n++; if (lag > worst) worst = lag
  } END { printf "%d %.1f\n", n, worst }' "$work/clock")
report "clock: worst lag behind the wall clock, ${clock_seconds} s" "$worst" ms 10
note "clock: changes seen in ${clock_seconds} s" "$changes" ""

peak=$(peak_mb "$program_pid")
keys F10 a
code=0
wait "$program_pid" || code=$?
program_pid=""
report_ratio "peak memory over the session (VmHWM)" "$peak" "$session_floor_peak" MB 1.5
[[ $code -eq 0 ]] || { echo "velmora2_bench: exit code $code" >&2; exit 1; }
exit_with_goals
