#!/usr/bin/env bash
# The key probe's real window under virtual X servers, each figure beside the
# same figure of a bare X11 program (x11_floor) taken in the same run, and
# its goal a ratio to that floor, so that the machine's load moves both:
# - the time to present a whole frame and a clock tick at scales 1 to 4.
#   Both sides end at the same point: the reply to a round trip (XSync)
#   after the last put, so the server has copied the frame. The probe also
#   prints its time to the frame sent, before that wait, for the host's own
#   share. Each run is the median of its frames; the runs alternate, the
#   floor's with the probe's, every run is printed, and the median of the
#   runs meets the goal. The runs are taken in each placement of the probe
#   (and the floor) and Xvfb that bench/cpu_placement.sh chooses within the
#   CPUs this script was started on, the goals checked apart;
# - exec to the first frame (the probe's own stamp, and seen by a poller
#   grabbing a small patch every millisecond), idle CPU and wake-ups while
#   it waits for keys (the floor puts the clock's box once a second), peak
#   memory: medians of starts, placed by the system within the same CPUs.
#
# usage: window_bench.sh [-b BUILD_DIR] [-t SECONDS]
#   -b  the build with velmora2-keyprobe, x11_floor and frame_poller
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
    *) sed -n '2,23p' "$0" >&2; exit 2 ;;
  esac
done
readonly keyprobe=$build/velmora2-keyprobe poller=$build/frame_poller floor=$build/x11_floor
readonly title="Velmora II"
readonly present_frames=1000
readonly starts=5
# The screen whose window fits the frame at each scale, with no window
# manager: 1 to 4.
readonly screens=(1024x768x24 1280x1024x24 1920x1440x24 2560x1920x24)
readonly rounds=7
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
# shellcheck source=bench/cpu_placement.sh
source "$root/bench/cpu_placement.sh"
echo "window_bench: $keyprobe"

# --- presentation at each scale and placement, the floor's alternating ----
# with the probe's
# figure_of NAME FILE: the number on the line that NAME begins.
figure_of() { awk -v name="$1" '$1 == name { print $2 }' "$2"; }
for index in "${!screens[@]}"; do
  scale=$((index + 1))
  start_virtual_display "${screens[index]}" "$work" ||
    { echo "window_bench: Xvfb did not start" >&2; exit 2; }
  choose_placements
  for place in "${!placement_names[@]}"; do
    pin_process "${placement_server_cpus[place]}" "$xvfb_pid"
    cpu=${placement_program_cpus[place]}
    fulls=() ticks=() sents=() tick_sents=() floor_fulls=() floor_ticks=()
    for _ in $(seq "$rounds"); do
      taskset -c "$cpu" "$floor" present "$scale" "$present_frames" >"$work/floor"
      taskset -c "$cpu" "$keyprobe" --present-bench "$present_frames" >"$work/present"
      floor_fulls+=("$(figure_of floor-full-ms "$work/floor")")
      floor_ticks+=("$(figure_of floor-clock-tick-ms "$work/floor")")
      fulls+=("$(figure_of present-full-ms "$work/present")")
      sents+=("$(figure_of present-full-sent-ms "$work/present")")
      ticks+=("$(figure_of present-clock-tick-ms "$work/present")")
      tick_sents+=("$(figure_of present-clock-tick-sent-ms "$work/present")")
    done
    [[ ${#fulls[@]} -eq $rounds && -n ${fulls[*]// /} && -n ${ticks[*]// /} &&
      -n ${floor_fulls[*]// /} ]] || { echo "window_bench: no present times at x$scale" >&2; exit 1; }
    goal=- tick_goal=-
    if ((place == goal_placement)); then
      goal=${full_goals[index]} tick_goal=${tick_goals[index]}
    fi
    echo "x$scale, ${placement_names[place]}: ${placement_abouts[place]}"
    report_ratio "present, whole frame, x$scale, ${placement_names[place]}" \
      "$(median "${fulls[@]}")" "$(median "${floor_fulls[@]}")" ms "$goal"
    note "  runs: probe" "$(joined "${fulls[@]}")" ms
    note "  runs: floor" "$(joined "${floor_fulls[@]}")" ms
    note "  runs: probe to the frame sent" "$(joined "${sents[@]}")" ms
    report_ratio "present, clock tick, x$scale, ${placement_names[place]}" \
      "$(median "${ticks[@]}")" "$(median "${floor_ticks[@]}")" ms "$tick_goal"
    note "  runs: probe" "$(joined "${ticks[@]}")" ms
    note "  runs: floor" "$(joined "${floor_ticks[@]}")" ms
    note "  runs: probe to the frame sent" "$(joined "${tick_sents[@]}")" ms
  done
  stop_processes
done
echo "goals checked apart (or on the last placement where the CPUs hold no pair apart)"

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
