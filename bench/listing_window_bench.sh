#!/usr/bin/env bash
# The real program's listing of a large records folder in a real window under
# a virtual X server, beside its floor in the same run (readdir_floor: the
# names read and sorted in a process of its own): what 100 000 records add
# to the time from exec to the first frame and to the peak memory, over the
# same program with 3 records, against what they add to the floor's.
#
# usage: listing_window_bench.sh [-b BUILD_DIR] [-n FILES]
#   -b  the build with velmora2, velmora2-config, velmora_listing_bench,
#       readdir_floor and frame_poller (default: build/release)
#   -n  records in the large folder (default 100000)
# Exits 1 when a goal is missed or a figure could not be taken.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/release
files=100000
while getopts "b:n:" option; do
  case $option in
    b) build=$(realpath "$OPTARG") ;;
    n) files=$OPTARG ;;
    *) sed -n '2,12p' "$0" >&2; exit 2 ;;
  esac
done
readonly program=$build/velmora2 config_tool=$build/velmora2-config poller=$build/frame_poller
readonly maker=$build/velmora_listing_bench floor=$build/readdir_floor
readonly title="Velmora II" pauses_ms=654 starts=5 listing_goal=1.3

# shellcheck source=tests/e2e/virtual_display.sh
source "$root/tests/e2e/virtual_display.sh"
require_tools listing_window_bench 2 Xvfb xdotool
for tool in "$program" "$config_tool" "$poller" "$maker" "$floor"; do
  [[ -x $tool ]] || { echo "listing_window_bench: no $tool (-b)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'stop_processes; rm -rf "$work"' EXIT
# shellcheck source=bench/goal_report.sh
source "$root/bench/goal_report.sh"

# No password and the listing in place of the log: the first frame shows it.
for folder in small large; do
  mkdir -p "$work/$folder/ZAZNAMY"
  "$config_tool" --password-stdin --log off --output "$work/$folder/velmora2.cfg" </dev/null >/dev/null
done
for name in ADRESAR.TXT CENIK.TXT FAKTURY.DAT; do echo zaznam >"$work/small/ZAZNAMY/$name"; done
"$maker" --files="$files" --make-records="$work/large"
# A folder's time stamp proves it unchanged only once it is old enough; the
# program's first listing reads it either way, so this only keeps the runs alike.
sleep 2
echo "listing_window_bench: $program, $files records"

# run FOLDER: the program's first frame beyond the pauses (ms) and its peak
# memory (MB) once it shows, medians of the starts.
run() {
  local firsts=() peaks=() start poller_pid program_pid
  for _ in $(seq "$starts"); do
    # shellcheck disable=SC2086 # the patch is four words
    "$poller" first "$title" 320 0 1 480 >"$work/poll" &
    poller_pid=$!
    start=$EPOCHREALTIME
    (cd "$work/$1" && exec "$program") >/dev/null 2>"$work/err" &
    program_pid=$!
    wait "$poller_pid" || { echo "listing_window_bench: no first frame (see $work/err)" >&2; exit 1; }
    firsts+=("$(awk -v start="$start" -v pauses="$pauses_ms" \
      '/^first-frame-unix-ns/ { printf "%.1f", $2 / 1e6 - start * 1000 - pauses }' "$work/poll")")
    sleep 0.5
    peaks+=("$(peak_mb "$program_pid")")
    kill -TERM "$program_pid"
    wait "$program_pid" || true
  done
  echo "$(median "${firsts[@]}") $(median "${peaks[@]}")"
}

# floor_run FOLDER: the floor's time (ms) and peak memory (MB), medians.
floor_run() {
  local times=() peaks=()
  for _ in $(seq "$starts"); do
    "$floor" "$work/$1/ZAZNAMY" >"$work/floor"
    times+=("$(awk '/^floor-ms/ { print $2 }' "$work/floor")")
    peaks+=("$(awk '/^floor-peak-kb/ { printf "%.1f", $2 / 1000 }' "$work/floor")")
  done
  echo "$(median "${times[@]}") $(median "${peaks[@]}")"
}

start_virtual_display 1280x1024x24 "$work" ||
  { echo "listing_window_bench: Xvfb did not start" >&2; exit 2; }
read -r small_first small_peak < <(run small)
read -r large_first large_peak < <(run large)
read -r floor_small_ms floor_small_peak < <(floor_run small)
read -r floor_large_ms floor_large_peak < <(floor_run large)
difference() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a - b }'; }

note "exec to first frame beyond the pauses, 3 records" "$small_first" ms
note "  and with $files records" "$large_first" ms
report_ratio "$files records: added to the first frame" "$(difference "$large_first" "$small_first")" \
  "$(difference "$floor_large_ms" "$floor_small_ms")" ms "$listing_goal"
note "peak memory, 3 records" "$small_peak" MB
note "  and with $files records" "$large_peak" MB
report_ratio "$files records: added to the peak memory" "$(difference "$large_peak" "$small_peak")" \
  "$(difference "$floor_large_peak" "$floor_small_peak")" MB "$listing_goal"
exit_with_goals
