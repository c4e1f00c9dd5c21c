#!/usr/bin/env bash
# velmora2 itself in a real window under a virtual X server, each figure
# beside its goal:
# - exec to the first frame beyond the console phase's pauses, seen by a
#   poller that grabs a small patch of the window every millisecond (median
#   of several starts);
# - in every waiting screen (password gate, main menu, exit question,
#   Information submenu, each information box): the program's CPU from the
#   kernel's run time of all its threads, the X server's beside it, and
#   wake-ups per second from the threads' voluntary context switches;
# - how late the clock's seconds change on screen after the wall clock's,
#   the worst over a while; peak memory.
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
readonly title="Velmora II"
readonly pauses_ms=654  # the console phase's pauses: 99 + 111 + 111 + 333
readonly starts=5
readonly clock_seconds=30
# A column through the middle of the frame, and the clock box (layout.h).
readonly first_patch="320 0 1 480" clock_patch="550 11 79 15"

# shellcheck source=tests/e2e/virtual_display.sh
source "$root/tests/e2e/virtual_display.sh"
require_tools velmora2_bench 2 Xvfb xdotool
for tool in "$program" "$config_tool" "$poller"; do
  [[ -x $tool ]] || { echo "velmora2_bench: no $tool (-b)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'stop_processes; rm -rf "$work"' EXIT

start_virtual_display "$screen" "$work" || { echo "velmora2_bench: Xvfb did not start" >&2; exit 2; }

# Password "Heslo1", log on, a few records.
mkdir -p "$work/run/ZAZNAMY"
echo Heslo1 | "$config_tool" --password-stdin --log on --output "$work/run/velmora2.cfg" >/dev/null
for name in ADRESAR.TXT CENIK.TXT FAKTURY.DAT; do echo zaznam >"$work/run/ZAZNAMY/$name"; done

# shellcheck source=bench/goal_report.sh
source "$root/bench/goal_report.sh"
echo "velmora2_bench: $program on a $screen screen"

# --- first frame --------------------------------------------------------------
# start_program: velmora2 started with the poller watching; sets program_pid
# and adds the milliseconds from exec to its first frame beyond the pauses to
# firsts.
firsts=()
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

for _ in $(seq $((starts - 1))); do
  start_program
  kill -TERM "$program_pid"
  wait "$program_pid" || true
done
start_program
report "exec to first frame beyond the pauses (median)" "$(median "${firsts[@]}")" ms 25
note "  the $starts starts" "$(echo "${firsts[*]}" | tr ' ' '/')" ms

# --- each waiting screen --------------------------------------------------------
# idle NAME WAKE_GOAL: the figures of the screen now shown, after a moment to
# settle (SDL is asked again for a while after input).
idle() {
  sleep 1.5
  local run0 x0 sw0 run1 x1 sw1
  run0=$(run_ns "$program_pid") x0=$(run_ns "$xvfb_pid") sw0=$(switches "$program_pid")
  sleep "$idle_seconds"
  run1=$(run_ns "$program_pid") x1=$(run_ns "$xvfb_pid") sw1=$(switches "$program_pid")
  kill -0 "$program_pid" 2>/dev/null || { echo "velmora2_bench: the program ended" >&2; exit 1; }
  local per_second="/ $idle_seconds"
  report "$1: wake-ups" "$(awk "BEGIN { printf \"%.2f\", ($sw1 - $sw0) $per_second }")" /s "$2"
  report "$1: CPU" "$(awk "BEGIN { printf \"%.4f\", ($run1 - $run0) / 1e7 $per_second }")" % 0.05
  report "$1: X server CPU" "$(awk "BEGIN { printf \"%.4f\", ($x1 - $x0) / 1e7 $per_second }")" % 0.02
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

peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$program_pid/status")
keys F10 a
code=0
wait "$program_pid" || code=$?
program_pid=""
report "peak memory (VmHWM)" "$(awk -v kb="$peak_kb" 'BEGIN { printf "%.1f", kb / 1000 }')" MB 20
[[ $code -eq 0 ]] || { echo "velmora2_bench: exit code $code" >&2; exit 1; }
exit_with_goals
