#!/usr/bin/env bash
# The Windows download as a user meets it, under wine in Xvfb:
# - velmora2.exe started in the unzipped folder shows the demo (the replay's
#   frame of that folder, clock masked), and Alt+F4 ends it as a break: "^C"
#   and exit code 255, the console bytes the replay's with a Break;
# - on a console of its own (a double-click) in a folder without
#   velmora2.cfg, velmora2.exe and a tool that fails wait for a key after one
#   line in Czech and English, and end with their code once it comes;
# - on a console shared with a command prompt, and with its output
#   redirected, nothing waits and the bytes are the replay's.
#
# usage: wine_windows_user_test.sh ZIP VELMORA2_REPLAY.exe CONSOLE_TEXT.exe WORK_DIR RUNNER
set -euo pipefail

usage="usage: wine_windows_user_test.sh ZIP VELMORA2_REPLAY.exe CONSOLE_TEXT.exe WORK_DIR RUNNER"
zip=$(realpath "${1:?$usage}")
replay=$(realpath "${2:?$usage}")
console_text=$(realpath "${3:?$usage}")
readonly work=${4:?$usage}
runner=$(realpath "${5:?$usage}")
export WINEPREFIX=${WINEPREFIX:-$(dirname "$replay")/wine-prefix}
readonly skip=77
fail() {
  echo "wine_windows_user_test: FAIL: $*" >&2
  exit 1
}

# shellcheck source=tests/e2e/virtual_display.sh
source "$(dirname "$0")/virtual_display.sh"
require_tools "wine_windows_user_test (skipped)" "$skip" Xvfb xdotool xwd convert compare wine
wineserver -w || true
rm -rf "$work"
mkdir -p "$work/unzipped" "$work/empty" "$work/replay"
trap stop_processes EXIT
start_virtual_display 1280x1024x24 "$work" || fail "Xvfb did not start (see $work/xvfb.log)"
(cd "$work/unzipped" && cmake -E tar xf "$zip")
readonly app="$work/unzipped/Velmora II"

# --- A double-click's start in the unzipped folder shows the demo.
start=$(date '+%Y-%m-%d %H:%M:%S')
(cd "$app" && exec "$runner" "$app/velmora2.exe") >"$work/real.out" 2>"$work/real.err" &
program_pid=$!
window=$(wait_for_window "Velmora II") || fail "no window (see $work/real.err)"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
scale=$((WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480))
xwd -id "$window" -silent >"$work/window.xwd" || fail "no screenshot of the window"
convert "xwd:$work/window.xwd" "$work/window.png"
xdotool key alt+F4
code=0
wait "$program_pid" || code=$?
program_pid=""
[[ $code -eq 255 ]] || fail "Alt+F4 gave exit code $code, not 255 (see $work/real.err)"
"$runner" "$replay" --dir "$app" --start "$start" --out "$work/replay" --build-texts shot:start \
  Break >"$work/replay.out" 2>"$work/replay.err" || [[ $? -eq 255 ]] || fail "the replay failed"
cmp -s "$work/real.out" "$work/replay.out" || fail "the console after Alt+F4 differs from the replay's"
[[ $(tail -c 4 "$work/real.out" | tr -d '\r\n') == "^C" ]] || fail "no \"^C\" after Alt+F4"
masked_png "$work/window.png" "$work/window-masked.png" "$scale"
masked_png "$work/replay/start.png" "$work/replay/start-masked.png" "$scale" "$((scale * 100))%"
differing=$(compare -metric AE "$work/window-masked.png" "$work/replay/start-masked.png" \
  "$work/window-diff.png" 2>&1 || true)
[[ $differing == 0 ]] || fail "the unzipped folder's first screen differs in $differing pixels"

# own_console NAME LINE [ARGS...]: NAME.exe from the zip started on a console
# of its own in a folder without velmora2.cfg waits with LINE shown; one key
# ends it. Prints its exit code. The console wraps long lines and its rows
# lose their trailing blanks, so blanks are not compared. Reading the console
# attaches the reader to it, and a program that counts its console's
# processes at that moment takes it for a shared one and does not wait (one
# start in ten): the reader looks only once the console's window is there and
# the program had a second to count, and a start that ended unseen all the
# same is made again, three times at most.
own_console() {
  local name=$1 line=$2 console="" text="" attempt
  shift 2
  for attempt in 1 2 3; do
    # start's /unix would start it in its own folder.
    (cd "$work/empty" && exec "$runner" start /wait "$app_dos\\$name.exe" "$@") \
      >"$work/$name-own.out" 2>&1 &
    program_pid=$!
    for _ in $(seq 200); do
      xdotool search --name "$name.exe\$" >/dev/null 2>&1 && break
      kill -0 "$program_pid" 2>/dev/null || break
      sleep 0.1
    done
    sleep 1
    for _ in $(seq 200); do
      text=$("$runner" "$console_text" "$name.exe" 2>/dev/null | tr -d ' \r\n' || true)
      [[ $text == *"pressakey"* ]] && break
      kill -0 "$program_pid" 2>/dev/null || break
      sleep 0.1
    done
    # Seen, or still running with something else shown: no new start.
    if [[ $text == *"pressakey"* ]] || kill -0 "$program_pid" 2>/dev/null; then break; fi
    wait "$program_pid" || true
    program_pid=""
    echo "wine_windows_user_test: $name ended before its console was read (start $attempt)" >&2
  done
  [[ $text == *"${line// /}"* ]] || fail "$name's own console shows \"$text\", not \"$line\""
  sleep 1
  kill -0 "$program_pid" 2>/dev/null || fail "$name did not wait for a key"
  console=$(xdotool search --name "$name.exe\$" | head -n 1) || fail "no console window of $name"
  xdotool windowfocus --sync "$console" key Return 2>/dev/null
  local code=0
  wait "$program_pid" || code=$?
  program_pid=""
  echo "$code"
}
empty_dos=$("$runner" winepath -w "$work/empty" 2>/dev/null | tr -d '\r')
app_dos=$("$runner" winepath -w "$app" 2>/dev/null | tr -d '\r')
code=$(own_console velmora2 "velmora2.cfg nenalezen v $empty_dos / velmora2.cfg not found in $empty_dos  -  stisknete klavesu / press a key")
[[ $code -eq 1 ]] || fail "velmora2 on its own console ended with $code, not 1"
code=$(own_console velmora2-config "velmora2-config skoncil s kodem 64 / velmora2-config ended with code 64" --nonsense)
[[ $code -eq 64 ]] || fail "velmora2-config on its own console ended with $code, not 64"

# --- A console shared with a command prompt, and redirected output: no wait.
code=0
(cd "$work/empty" && timeout 60 "$runner" start /wait cmd /c "$app_dos\\velmora2.exe") >/dev/null 2>&1 ||
  code=$?
[[ $code -eq 1 ]] || fail "velmora2 on a command prompt's console ended with $code, not 1 by itself"
code=0
(cd "$work/empty" && timeout 60 "$runner" "$app/velmora2.exe") >"$work/redirected.out" 2>/dev/null || code=$?
[[ $code -eq 1 ]] || fail "velmora2 with its output redirected ended with $code, not 1"
"$runner" "$replay" --dir "$work/empty" >"$work/redirected-replay.out" 2>/dev/null || true
cmp -s "$work/redirected.out" "$work/redirected-replay.out" ||
  fail "the redirected bytes differ from the replay's"
echo "wine_windows_user_test: the unzipped demo (x$scale), Alt+F4, the own console's wait: ok"
