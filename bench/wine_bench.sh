#!/usr/bin/env bash
# The Windows build under wine in a virtual X server with a window manager
# (openbox), on a screen where the window opens at scale 2 with its frame:
# - one Present of a full frame and of a clock tick beside a bare Win32
#   window's copy of a ready bitmap (win32_floor), their runs alternating in
#   the same run of this script, the goals ratios to the floor. Both sides
#   end at the same point: the copy flushed (GdiFlush), then the message
#   queue emptied, which is where wine puts the window's surface to the X
#   server (it sends the put without waiting for the server's answer, and no
#   Win32 call can wait for it). Each run prints its median, mean and 95th
#   percentile over its frames; every run is printed and the median of the
#   runs meets the goal. The runs are taken in each placement that
#   bench/cpu_placement.sh chooses within the CPUs this script was started
#   on (the program and its wineserver on one CPU, Xvfb on the same or
#   another), the goals checked apart;
# - idle CPU at the password gate and in the main menu, of velmora2.exe and
#   of the wine server beside it, beside the floor's idling;
# - the record listing over a folder of 100 000 files beside a bare
#   enumeration of the same folder.
#
# usage: wine_bench.sh [BUILD_DIR] [WxHxDEPTH]   (BUILD_DIR: build/windows)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build/windows}")
screen=${2:-1600x1200x24}
readonly title="Velmora II"
readonly idle_seconds=10
readonly present_frames=300 rounds=7
# Goals, ratios to the floor: the median as the X11 window's whole frame
# (what converting the frame adds to the copy), the 95th percentile a little
# looser for the tails.
readonly median_goal=1.3 p95_goal=1.5
run=$root/cmake/wine-run.sh

for tool in Xvfb xdotool wine openbox; do
  command -v "$tool" >/dev/null || { echo "wine_bench: $tool is missing" >&2; exit 2; }
done

work=$(mktemp -d)
# shellcheck source=tests/e2e/virtual_display.sh
source "$root/tests/e2e/virtual_display.sh"
trap 'wineserver -w || true; stop_processes; rm -rf "$work"' EXIT
export WINEPREFIX=${WINEPREFIX:-$build/wine-prefix}
wineserver -w || true
start_virtual_display "$screen" "$work" || { echo "wine_bench: Xvfb did not start" >&2; exit 2; }
openbox --config-file "$root/tests/e2e/openbox-rc.xml" >"$work/openbox.log" 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null || true; wineserver -w || true; stop_processes; rm -rf "$work"' EXIT
sleep 0.5

# shellcheck source=bench/goal_report.sh
source "$root/bench/goal_report.sh"
# shellcheck source=bench/cpu_placement.sh
source "$root/bench/cpu_placement.sh"

# --- presentation in each placement, the floor's runs alternating with the program's
readonly figures=(full full_mean full_p95 tick tick_mean tick_p95)
# present_run SIDE CPU TOOL ARGS...: one run of TOOL with its wineserver on
# CPU, the six figures it prints added to runs[SIDE,FIGURE].
present_run() {
  local side=$1 cpu=$2 values index
  shift 2
  # A fresh wineserver, started by the run itself, is on its CPU too.
  wineserver -w || true
  # Its lines end in CR LF.
  read -ra values < <(taskset -c "$cpu" "$run" "$@" | tr -d '\r')
  [[ ${#values[@]} -eq ${#figures[@]} ]] || { echo "wine_bench: no present times from $1" >&2; exit 1; }
  for index in "${!figures[@]}"; do runs[$side,${figures[index]}]+=" ${values[index]}"; done
}
# present_figure LABEL FIGURE GOAL: the medians of the program's and the
# floor's runs of FIGURE beside each other, and the runs.
present_figure() {
  # shellcheck disable=SC2086 # the runs are words
  report_ratio "$1" "$(median ${runs[program,$2]})" "$(median ${runs[floor,$2]})" ms "$3"
  # shellcheck disable=SC2086
  note "  runs: program" "$(joined ${runs[program,$2]})" ms
  # shellcheck disable=SC2086
  note "  runs: floor" "$(joined ${runs[floor,$2]})" ms
}
choose_placements
for place in "${!placement_names[@]}"; do
  pin_process "${placement_server_cpus[place]}" "$xvfb_pid"
  cpu=${placement_program_cpus[place]}
  declare -A runs=()
  for _ in $(seq "$rounds"); do
    present_run floor "$cpu" "$build/win32_floor.exe" present "$present_frames"
    present_run program "$cpu" "$build/velmora_win32_present_bench.exe" "$present_frames"
  done
  median_goal_here=- p95_goal_here=-
  if ((place == goal_placement)); then median_goal_here=$median_goal p95_goal_here=$p95_goal; fi
  name=${placement_names[place]}
  echo "$name: ${placement_abouts[place]}, the wineserver beside the program"
  present_figure "Present, full frame, median, $name" full "$median_goal_here"
  present_figure "Present, full frame, mean, $name" full_mean -
  present_figure "Present, full frame, 95th percentile, $name" full_p95 "$p95_goal_here"
  present_figure "Present, clock tick, median, $name" tick "$median_goal_here"
  present_figure "Present, clock tick, mean, $name" tick_mean -
  present_figure "Present, clock tick, 95th percentile, $name" tick_p95 "$p95_goal_here"
done
echo "goals checked apart (or on the last placement where the CPUs hold no pair apart)"
# The rest as the system places it within this script's CPUs.
taskset -a -p -c "$(awk '/^Cpus_allowed_list:/ { print $2 }' "/proc/$$/status")" "$xvfb_pid" >/dev/null

hz=$(getconf CLK_TCK)
ticks() { [[ -n $1 ]] && awk '{ print $14 + $15 }' "/proc/$1/stat" || echo 0; }
percent() { awk -v t="$1" -v hz="$hz" -v s="$idle_seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }'; }
# The bare window idling as the program's screens do, its clock's box copied
# once a second.
"$run" "$build/win32_floor.exe" idle >/dev/null 2>&1 &
floor_pid=$!
for _ in $(seq 400); do
  xdotool search --name '^win32_floor$' >/dev/null 2>&1 && break
  sleep 0.025
done
floor_server_pid=$(pgrep -n -x wineserver64 || pgrep -n -x wineserver || true)
sleep 1
floor_before=$(ticks "$floor_pid") floor_server_before=$(ticks "$floor_server_pid")
sleep "$idle_seconds"
floor_cpu=$(percent $(($(ticks "$floor_pid") - floor_before)))
floor_server_cpu=$(percent $(($(ticks "$floor_server_pid") - floor_server_before)))
kill "$floor_pid" 2>/dev/null || true
wait "$floor_pid" 2>/dev/null || true

mkdir -p "$work/run/ZAZNAMY"
echo Heslo1 | "$run" "$build/velmora2-config.exe" --password-stdin --log on \
  --output "$work/run/velmora2.cfg" >/dev/null
(cd "$work/run" && exec "$run" "$build/velmora2.exe") >"$work/out" 2>"$work/err" &
program_pid=$!
for _ in $(seq 400); do
  xdotool search --name "^$title\$" >/dev/null 2>&1 && break
  sleep 0.025
done
server_pid=$(pgrep -n -x wineserver64 || pgrep -n -x wineserver || true)

idle() {
  sleep 1
  local program_before server_before program_after server_after
  program_before=$(ticks "$program_pid")
  server_before=$(ticks "$server_pid")
  sleep "$idle_seconds"
  program_after=$(ticks "$program_pid")
  server_after=$(ticks "$server_pid")
  report "idle CPU: $1, velmora2.exe" "$(percent $((program_after - program_before)))" % 1
  report "idle CPU: $1, wineserver" "$(percent $((server_after - server_before)))" % 1
  report_ratio "idle CPU: $1, velmora2.exe" "$(percent $((program_after - program_before)))" \
    "$floor_cpu" % -
  report_ratio "idle CPU: $1, wineserver" "$(percent $((server_after - server_before)))" \
    "$floor_server_cpu" % -
}

idle "password gate"
xdotool key --delay 30 H e s l o 1 Return
idle "main menu"
xdotool key F10 a

code=0
wait "$program_pid" || code=$?
program_pid=""
[[ $code -eq 0 ]] || { echo "wine_bench: exit code $code" >&2; exit 1; }

# Names as a records folder gathers them: a quarter plain 8.3 names, the
# rest long names sharing a base, each needing a generated short name.
records=$work/listing/ZAZNAMY
mkdir -p "$records/ARCHIV"
(
  cd "$records"
  seq -f 'R%07g.TXT' 0 4 99999 | xargs touch
  seq 0 99999 | awk '$1 % 4 { printf "zapis z porady %06d.txt\n", $1 }' | xargs -d '\n' touch
)
# Its lines end in CR LF.
listing() { (cd "$work/listing" && "$run" "$build/velmora_win32_listing_bench.exe" "$@") | tr -d '\r'; }
read -r _ floor_before floor_after < <(listing floor)
read -r entries floor_ms first_ms unchanged_ms unchanged_max peak_before peak_after < <(listing 7)
megabytes() { awk -v bytes="$1" 'BEGIN { printf "%.1f", bytes / 1e6 }'; }
note "listing: bare enumeration, $entries entries" "$floor_ms" ms
note "listing: first redraw after a change" "$first_ms" ms
report "listing: first redraw / bare enumeration" \
  "$(awk -v a="$first_ms" -v b="$floor_ms" 'BEGIN { printf "%.2f", a / b }')" x 1.5
report "listing: unchanged folder redraw, median" "$unchanged_ms" ms 50
report "listing: unchanged folder redraw, maximum" "$unchanged_max" ms 50
report "listing: memory of the first listing" "$(megabytes $((peak_after - peak_before)))" MB 25
note "listing: memory of the bare enumeration" "$(megabytes $((floor_after - floor_before)))" MB
exit_with_goals
