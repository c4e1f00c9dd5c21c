#!/usr/bin/env bash
# velmora2-sdl, the program velmora2 hands a Wayland-only desktop to, through
# SDL's own X11 driver under a virtual X server: its first frame and the
# frame after a key equal the scripted host's of the same session, and
# Ctrl+Break ends it with 255 and the replay's console; SIGTERM and SIGINT
# end it with 255 while it waits for a key without a deadline.
#
# usage: sdl_fallback_test.sh VELMORA2_SDL VELMORA2_REPLAY E2E_DIR [WORK_DIR]
set -euo pipefail

usage="usage: sdl_fallback_test.sh VELMORA2_SDL VELMORA2_REPLAY E2E_DIR [WORK_DIR]"
program=$(realpath "${1:?$usage}")
replay=$(realpath "${2:?$usage}")
readonly here=${3:?$usage}
work=${4:-$(mktemp -d)}
rm -rf "$work"
mkdir -p "$work/real" "$work/replay"
readonly skip=77
fail() {
  echo "sdl_fallback_test: FAIL: $*" >&2
  exit 1
}

# shellcheck source=tests/e2e/virtual_display.sh
source "$(dirname "$0")/virtual_display.sh"
require_tools "sdl_fallback_test (skipped)" "$skip" Xvfb xdotool xwd convert compare
trap stop_processes EXIT
start_virtual_display 640x480x24 "$work" || fail "Xvfb did not start (see $work/xvfb.log)"

cp -r "$here/listing/." "$work/run"
start=$(date '+%Y-%m-%d %H:%M:%S')
(cd "$work/run" && exec "$program") >"$work/real.out" 2>"$work/real.err" &
program_pid=$!
window=$(wait_for_window "Velmora II") || fail "no window (see $work/real.err)"
sleep 0.3
shot() {
  xwd -id "$window" -silent >"$work/real/$1.xwd" || fail "screenshot $1 failed"
  convert "xwd:$work/real/$1.xwd" "$work/real/$1.png"
}
shot menu
xdotool key --delay 40 Left i
sleep 0.4
shot submenu
xdotool key ctrl+Pause
code=0
wait "$program_pid" || code=$?
program_pid=""
[[ $code -eq 255 ]] || fail "Ctrl+Break ended it with $code (see $work/real.err)"

replay_code=0
"$replay" --dir "$work/run" --start "$start" --out "$work/replay" --build-texts shot:menu Left i \
  shot:submenu Break >"$work/replay.out" 2>"$work/replay.err" || replay_code=$?
[[ $replay_code -eq 255 ]] || fail "the replay ended with $replay_code"
cmp -s "$work/real.out" "$work/replay.out" || fail "the console differs from the replay's"
for name in menu submenu; do
  masked_png "$work/real/$name.png" "$work/real/$name-masked.png" 1
  masked_png "$work/replay/$name.png" "$work/replay/$name-masked.png" 1
  differing=$(compare -metric AE "$work/real/$name-masked.png" "$work/replay/$name-masked.png" \
    "$work/$name-diff.png" 2>&1 || true)
  [[ $differing == 0 ]] || fail "$name differs from the replay in $differing pixels"
done
# At the password gate the program waits for a key and nothing else: only
# the signal may end that wait.
cp -r "$here/log_with_password/." "$work/gate"
for signal in TERM INT; do
  (cd "$work/gate" && exec "$program") >"$work/signal.out" 2>"$work/signal.err" &
  program_pid=$!
  wait_for_window "Velmora II" >/dev/null || fail "no window for SIG$signal (see $work/signal.err)"
  sleep 1.5
  kill "-$signal" "$program_pid"
  for _ in $(seq 40); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$program_pid" 2>/dev/null && fail "SIG$signal did not end it within 2 s"
  code=0
  wait "$program_pid" || code=$?
  program_pid=""
  [[ $code -eq 255 ]] || fail "SIG$signal ended it with $code (see $work/signal.err)"
done
echo "sdl_fallback_test: ok (two frames, Ctrl+Break, SIGTERM and SIGINT with 255)"
