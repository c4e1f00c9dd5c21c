#!/usr/bin/env bash
# The key probe in a real window under a virtual X server: real key events
# must come out as the keyboard BIOS bytes, the window must show exactly the
# framebuffer, and closing the window or SIGTERM must end it through the break
# path (exit code 255, "^C" on the console).
#
# usage: keyprobe_test.sh KEYPROBE [WORK_DIR]
set -euo pipefail

keyprobe=${1:?usage: keyprobe_test.sh KEYPROBE [WORK_DIR]}
work=${2:-$(mktemp -d)}
mkdir -p "$work"
readonly title="Velmora II"
readonly skip=77

fail() {
  echo "keyprobe_test: FAIL: $*" >&2
  exit 1
}

# shellcheck source=tests/e2e/virtual_display.sh
source "$(dirname "$0")/virtual_display.sh"
require_tools "keyprobe_test (skipped)" "$skip" Xvfb xdotool xwd convert compare
trap stop_processes EXIT

# A 640 x 480 screen: the window must come up at scale 1 in the top left.
start_virtual_display 640x480x24 "$work" || fail "Xvfb did not start (see $work/xvfb.log)"

# Polls until the file has at least `count` lines or the time is up.
wait_for_lines() {
  local file=$1 count=$2
  for _ in $(seq 200); do
    [[ $(wc -l <"$file") -ge $count ]] && return 0
    sleep 0.025
  done
  return 1
}

start_probe() {
  local name=$1
  shift
  # Emptied here, not by the redirection in the child: a line left by an
  # earlier run must not pass for this run's first frame.
  : >"$work/$name.out"
  : >"$work/$name.err"
  "$keyprobe" --stamp-first-frame "$@" >"$work/$name.out" 2>"$work/$name.err" &
  program_pid=$!
  wait_for_lines "$work/$name.err" 1 || fail "$name: no first frame (see $work/$name.err)"
  grep -q '^first-frame-unix-ns ' "$work/$name.err" || fail "$name: $(cat "$work/$name.err")"
}

# Waits for the probe to end and checks that it went the break path.
expect_break_exit() {
  local name=$1
  local code=0
  wait "$program_pid" || code=$?
  program_pid=""
  [[ $code -eq 255 ]] || fail "$name: exit code $code, expected 255"
  [[ $(tail -c 3 "$work/$name.out" | od -An -tx1 | tr -d ' \n') == 5e430a ]] ||
    fail "$name: stdout does not end with ^C and a line end:$(tail -c 16 "$work/$name.out" | od -An -c)"
}

# --- keys and picture --------------------------------------------------------
start_probe keys --write-frame "$work/expected.png"
window=$(xdotool search --name "^$title\$" | head -n 1)
[[ -n $window ]] || fail "no window named \"$title\""

geometry=$(xdotool getwindowgeometry "$window")
grep -q 'Position: 0,0' <<<"$geometry" || fail "window not at the top left: $geometry"
grep -q 'Geometry: 640x480' <<<"$geometry" || fail "window not 640x480 (scale 1): $geometry"

xwd -root -silent >"$work/screen.xwd" || fail "screenshot failed"
convert "xwd:$work/screen.xwd" "$work/screen.png"
differing=$(compare -metric AE "$work/screen.png" "$work/expected.png" "$work/difference.png" 2>&1 || true)
[[ $differing == 0 ]] ||
  fail "the window differs from the framebuffer in $differing pixels (see $work/difference.png)"

# Name, keys for xdotool, the bytes ReadKey must give.
readonly -a cases=(
  "letter|a|97"
  "Shift+letter|shift+a|65"
  "Enter|Return|13"
  "Esc|Escape|27"
  "F10|F10|0 68"
  "Alt+F7|alt+F7|0 110"
  "Ctrl+F4|ctrl+F4|0 97"
  "End|End|0 79"
  "Right|Right|0 77"
  "Backspace|BackSpace|8"
  "Ctrl+A|ctrl+a|1"
  "Alt+X|alt+x|0 45"
  "Tab|Tab|9"
  "Shift+Tab|shift+Tab|0 15"
  "digit|7|55"
)
lines=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name keys bytes <<<"$entry"
  xdotool key "$keys"
  read -ra expected <<<"$bytes"
  lines=$((lines + ${#expected[@]}))
  wait_for_lines "$work/keys.out" "$lines" || fail "$name ($keys): no byte printed"
  got=$(tail -n "${#expected[@]}" "$work/keys.out" | tr '\n' ' ')
  [[ $got == "$bytes " ]] || fail "$name ($keys): got \"${got% }\", expected \"$bytes\""
done

# Closing sends the window manager's request, for which python3 reaches Xlib.
if command -v python3 >/dev/null; then
  close_window "$window" || fail "could not ask the window to close"
  expect_break_exit keys
  closed="close and SIGTERM end"
else
  echo "keyprobe_test: python3 is missing, closing the window not tried" >&2
  kill -TERM "$program_pid"
  expect_break_exit keys
  closed="SIGTERM ends"
fi

# --- SIGTERM -----------------------------------------------------------------
start_probe term
kill -TERM "$program_pid"
expect_break_exit term

# --- the picture by the other ways of presenting -----------------------------
# picture_check NAME FUZZ SCREEN [XVFB_OPTION...]: the window against the framebuffer
# on another server, colours within FUZZ counting as equal (16-bit colour
# drops low bits; the nearest two palette colours are a third apart).
picture_check() {
  local name=$1 fuzz=$2
  shift 2
  stop_processes
  start_virtual_display "$1" "$work" "${@:2}" || fail "$name: Xvfb did not start (see $work/xvfb.log)"
  start_probe "$name" --write-frame "$work/$name-expected.png"
  xwd -root -silent >"$work/$name.xwd" || fail "$name: screenshot failed"
  convert "xwd:$work/$name.xwd" "$work/$name.png"
  differing=$(compare -fuzz "$fuzz" -metric AE "$work/$name.png" "$work/$name-expected.png" \
    "$work/$name-difference.png" 2>&1 || true)
  [[ $differing == 0 ]] || fail "$name: $differing pixels differ (see $work/$name-difference.png)"
  kill -TERM "$program_pid"
  expect_break_exit "$name"
}
picture_check 16-bit 10% 640x480x16
# Without shared memory on the server the host sends images of its own memory.
picture_check no-shared-memory 0 640x480x24 -extension MIT-SHM

echo "keyprobe_test: ok (${#cases[@]} keys, picture identical at 24 and 16 bits and without" \
  "shared memory, $closed with 255)"
