#!/usr/bin/env bash
# Measures the real window under a virtual X server and prints each figure
# beside its goal: time to present a full frame, idle CPU while the program
# waits for keys, time from exec to the first frame on screen, peak memory.
#
# usage: window_bench.sh [-k KEYPROBE] [-s WxHxDEPTH] [PROGRAM [ARGS...]]
#   PROGRAM   the program under test (default: the key probe); it must open
#             its window titled "Velmora II" and then wait for keys
#   -k        the key probe, which presents the frames for the present time
#             (default: build/release/velmora2-keyprobe)
#   -s        the virtual screen (default 1280x1024x24: the window at scale 2)
# Exits 1 when a goal is missed or a figure could not be taken.
set -eu  # no pipefail: the pixel checks close their pipes early

root=$(cd "$(dirname "$0")/.." && pwd)
keyprobe=$root/build/release/velmora2-keyprobe
screen=1280x1024x24
while getopts "k:s:" option; do
  case $option in
    k) keyprobe=$OPTARG ;;
    s) screen=$OPTARG ;;
    *) sed -n '2,13p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [[ $# -eq 0 ]]; then set -- "$keyprobe"; fi
readonly title="Velmora II"
readonly present_frames=1000
readonly idle_seconds=10

# shellcheck source=tests/e2e/virtual_display.sh
source "$root/tests/e2e/virtual_display.sh"
require_tools window_bench 2 Xvfb xdotool xwininfo xwd
[[ -x $keyprobe ]] || { echo "window_bench: no key probe at $keyprobe (-k)" >&2; exit 2; }

work=$(mktemp -d)
trap 'stop_processes; rm -rf "$work"' EXIT

start_virtual_display "$screen" "$work" || { echo "window_bench: Xvfb did not start" >&2; exit 2; }

# shellcheck source=bench/goal_report.sh
source "$root/bench/goal_report.sh"

# --- present: full frames through the host, timed inside the probe ----------
present_ms=$("$keyprobe" --present-bench "$present_frames" | awk '/^present-ms-per-frame/ { print $2 }')
[[ -n $present_ms ]] || { echo "window_bench: the key probe printed no present time" >&2; exit 1; }

# --- first frame: from exec until the window shows more than black ----------
# The key probe stamps its first present itself; that run has no poller
# beside it, since polling slows the X server the program talks to.
stamp_ms=""
if [[ $(basename "$1") == velmora2-keyprobe ]]; then
  start_ns=$(now_ns)
  "$@" --stamp-first-frame --present-bench 1 >/dev/null 2>"$work/stamp.err" </dev/null
  stamp_ns=$(awk '/^first-frame-unix-ns/ { print $2 }' "$work/stamp.err")
  [[ -n $stamp_ns ]] && stamp_ms=$(awk -v a="$start_ns" -v b="$stamp_ns" 'BEGIN { printf "%.1f", (b - a) / 1e6 }')
fi

# Any program: polled from outside every few milliseconds, so an upper bound.
start_ns=$(now_ns)
"$@" >"$work/program.out" 2>"$work/program.err" </dev/null &
program_pid=$!

window=""
mapped_ns=""
for _ in $(seq 1000); do
  window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)
  if [[ -n $window ]]; then
    mapped_ns=$(now_ns)
    break
  fi
  kill -0 "$program_pid" 2>/dev/null || { echo "window_bench: the program ended" >&2; exit 1; }
  sleep 0.005
done
[[ -n $window ]] || { echo "window_bench: no window \"$title\" appeared" >&2; exit 1; }

# xwd writes its header and colour map, then the pixels; a frame of black
# (nothing presented yet) has only zero pixel bytes.
header_bytes=$(xwd -id "$window" -silent | od -An -N 80 -tu4 --endian=big |
  tr -s ' \n' ' ' | awk '{ print $1 + $20 * 12 }')
shown_ns=""
for _ in $(seq 500); do
  poll_ns=$(now_ns)
  lit=$(xwd -id "$window" -silent | tail -c +"$((header_bytes + 1))" | tr -d '\000' | head -c 1 | wc -c)
  if [[ $lit -gt 0 ]]; then
    shown_ns=$poll_ns
    break
  fi
  sleep 0.005
done
[[ -n $shown_ns ]] || { echo "window_bench: the window stayed black" >&2; exit 1; }

# --- idle CPU while the program waits for keys ------------------------------
ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$program_pid/stat"; }
before=$(cpu_ticks)
sleep "$idle_seconds"
after=$(cpu_ticks)
idle_percent=$(awk -v ticks=$((after - before)) -v hz="$ticks_per_second" -v s="$idle_seconds" \
  'BEGIN { printf "%.2f", 100 * ticks / hz / s }')

# --- peak memory -------------------------------------------------------------
peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$program_pid/status")
peak_mb=$(awk -v kb="$peak_kb" 'BEGIN { printf "%.1f", kb / 1000 }')

kill -TERM "$program_pid"
code=0
wait "$program_pid" || code=$?
program_pid=""

ms_since_start() { awk -v a="$start_ns" -v b="$1" 'BEGIN { printf "%.1f", (b - a) / 1e6 }'; }
echo "window_bench: $* on a $screen screen"
report "present, full frame" "$present_ms" ms 1
report "idle CPU over ${idle_seconds} s" "$idle_percent" % 1
[[ -n $stamp_ms ]] && report "exec to first frame (own stamp)" "$stamp_ms" ms 100
printf '%-34s %10s ms\n' "exec to window mapped (polled)" "$(ms_since_start "$mapped_ns")"
report "exec to first frame seen (polled)" "$(ms_since_start "$shown_ns")" ms 100
report "peak memory (VmHWM)" "$peak_mb" MB 20
[[ $code -eq 255 ]] || echo "note: the program ended with $code on SIGTERM, not 255"
exit_with_goals
