#!/usr/bin/env bash
# The Windows build under wine in a virtual X server with a window manager
# (openbox), on a screen where the window opens at scale 2 with its frame:
# one Present of a full frame and of a clock tick (median, mean and 95th
# percentile), and idle CPU at the password gate and in the main menu, of
# velmora2.exe and of the wine server beside it; the record listing over a
# folder of 100 000 files beside a bare enumeration of the same folder; each
# figure beside its goal, and the presentation and idle figures also beside
# those of a bare Win32 window (win32_floor) taken in the same run.
#
# usage: wine_bench.sh [BUILD_DIR] [WxHxDEPTH]   (BUILD_DIR: build/windows)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build/windows}")
screen=${2:-1600x1200x24}
readonly title="Velmora II"
readonly idle_seconds=10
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

read -r median mean p95 tick_median tick_mean tick_p95 < <("$run" "$build/velmora_win32_present_bench.exe" 300)
read -r floor_median _ _ floor_tick_median _ _ < <("$run" "$build/win32_floor.exe" present 300)
report "Present, full frame, median" "$median" ms 2
report "Present, full frame, mean" "$mean" ms 2
report "Present, full frame, 95th percentile" "$p95" ms 4
report "Present, clock tick, median" "$tick_median" ms 2
report "Present, clock tick, mean" "$tick_mean" ms 2
report "Present, clock tick, 95th percentile" "$tick_p95" ms 4
# Beside a bare window's copy of a ready 32-bit bitmap, which wine only
# copies into the window's surface: what converting the frame costs here.
report_ratio "Present, full frame, median" "$median" "$floor_median" ms -
report_ratio "Present, clock tick, median" "$tick_median" "$floor_tick_median" ms -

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
