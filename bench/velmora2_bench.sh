#!/usr/bin/env bash
# velmora2 itself in a real window under a virtual X server: time from exec to
# the first frame beyond the program's own pauses, idle CPU in each waiting
# loop (password gate, main menu, exit question, submenu, information box),
# and peak memory; each figure beside its goal.
#
# usage: velmora2_bench.sh [VELMORA2] [WxHxDEPTH]
#   the configuration is written by velmora2-config beside VELMORA2
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$root/build/release/velmora2}")
config_tool=$(dirname "$program")/velmora2-config
screen=${2:-1280x1024x24}
readonly title="Velmora II"
readonly idle_seconds=10
readonly pauses_ms=654  # the console phase's pauses: 99 + 111 + 111 + 333

# shellcheck source=tests/e2e/virtual_display.sh
source "$root/tests/e2e/virtual_display.sh"
require_tools velmora2_bench 2 Xvfb xdotool xwd
[[ -x $config_tool ]] || { echo "velmora2_bench: no velmora2-config at $config_tool" >&2; exit 2; }

work=$(mktemp -d)
trap 'stop_processes; rm -rf "$work"' EXIT

start_virtual_display "$screen" "$work" || { echo "velmora2_bench: Xvfb did not start" >&2; exit 2; }

# Password "Heslo1", log on, a few records.
mkdir -p "$work/run/ZAZNAMY"
echo Heslo1 | "$config_tool" --password-stdin --log on --output "$work/run/velmora2.cfg"
for name in ADRESAR.TXT CENIK.TXT FAKTURY.DAT; do echo zaznam >"$work/run/ZAZNAMY/$name"; done

# shellcheck source=bench/goal_report.sh
source "$root/bench/goal_report.sh"

start_ns=$(now_ns)
(cd "$work/run" && exec "$program") >"$work/out" 2>"$work/err" &
program_pid=$!
window=""
for _ in $(seq 2000); do
  window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)
  [[ -n $window ]] && break
  sleep 0.002
done
[[ -n $window ]] || { echo "velmora2_bench: no window" >&2; exit 1; }
# The first frame is on screen once the window holds more than black.
header_bytes=$(xwd -id "$window" -silent | od -An -N 80 -tu4 --endian=big |
  tr -s ' \n' ' ' | awk '{ print $1 + $20 * 12 }')
for _ in $(seq 1000); do
  poll_ns=$(now_ns)
  lit=$(xwd -id "$window" -silent | tail -c +"$((header_bytes + 1))" | tr -d '\000' | head -c 1 | wc -c)
  [[ $lit -gt 0 ]] && break
  sleep 0.002
done
first_ms=$(awk -v a="$start_ns" -v b="$poll_ns" -v p="$pauses_ms" 'BEGIN { printf "%.1f", (b - a) / 1e6 - p }')
report "exec to first frame beyond the pauses" "$first_ms" ms 100

hz=$(getconf CLK_TCK)
idle() {
  sleep 0.5
  local before after
  before=$(awk '{ print $14 + $15 }' "/proc/$program_pid/stat")
  sleep "$idle_seconds"
  after=$(awk '{ print $14 + $15 }' "/proc/$program_pid/stat")
  report "idle CPU: $1" "$(awk -v t=$((after - before)) -v hz="$hz" -v s="$idle_seconds" \
    'BEGIN { printf "%.2f", 100 * t / hz / s }')" % 1
}

idle "password gate"
xdotool key --delay 30 H e s l o 1 Return
idle "main menu"
xdotool key F10
idle "exit question"
xdotool key n i
idle "Information submenu"
xdotool key o
idle "information box"
peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$program_pid/status")
xdotool key Escape Escape F10 a

code=0
wait "$program_pid" || code=$?
program_pid=""
report "peak memory" "$(awk -v kb="$peak_kb" 'BEGIN { printf "%.1f", kb / 1000 }')" MB 20
[[ $code -eq 0 ]] || { echo "velmora2_bench: exit code $code" >&2; exit 1; }
exit_with_goals
