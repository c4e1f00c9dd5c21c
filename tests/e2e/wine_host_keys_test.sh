#!/usr/bin/env bash
# The Windows build's own window keys under wine in Xvfb: Print Screen saves
# a PNG equal to the replay's frame of the same moment (clock masked) into the
# Pictures folder and names it in the title for two seconds; Alt+Enter covers
# the screen at the larger factor and a second one brings the window back.
# The prefix's Pictures folder is pointed at the work directory for the run
# (it is the user's home otherwise) and pointed back afterwards.
#
# usage: wine_host_keys_test.sh VELMORA2.exe VELMORA2_REPLAY.exe E2E_DIR WORK_DIR RUNNER
set -euo pipefail

usage="usage: wine_host_keys_test.sh VELMORA2.exe VELMORA2_REPLAY.exe E2E_DIR WORK_DIR RUNNER"
program=$(realpath "${1:?$usage}")
replay=$(realpath "${2:?$usage}")
readonly here=${3:?$usage}
readonly work=${4:?$usage}
runner=$(realpath "${5:?$usage}")
export WINEPREFIX=${WINEPREFIX:-$(dirname "$program")/wine-prefix}
readonly title="Velmora II"
readonly skip=77
fail() {
  echo "wine_host_keys_test: FAIL: $*" >&2
  exit 1
}

# shellcheck source=tests/e2e/virtual_display.sh
source "$(dirname "$0")/virtual_display.sh"
require_tools "wine_host_keys_test (skipped)" "$skip" Xvfb xdotool xwd convert compare wine
wineserver -w || true
rm -rf "$work"
mkdir -p "$work/pictures" "$work/shots" "$work/replay"

readonly shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
set_pictures() { "$runner" reg add "$shell_folders" /v "My Pictures" /t REG_EXPAND_SZ /d "$1" /f >/dev/null; }
restore() {
  set_pictures '%USERPROFILE%\Pictures' || true
  stop_processes
}
trap restore EXIT
# 1920 x 1440: the window holds the frame twice, the whole screen three times.
# Wine's first process fixes its display: the display comes first.
start_virtual_display 1920x1440x24 "$work" || fail "Xvfb did not start (see $work/xvfb.log)"
set_pictures "Z:${work//\//\\}\\pictures"
cp -r "$here/listing/." "$work/run"
start=$(date '+%Y-%m-%d %H:%M:%S')
(cd "$work/run" && exec "$runner" "$program") >"$work/real.out" 2>"$work/real.err" &
program_pid=$!
window=$(wait_for_window "$title") || fail "no window named \"$title\" (see $work/real.err)"
sleep 0.5

# shot NAME: the window's picture and the factor it shows the frame at.
shot() {
  local WIDTH=0 HEIGHT=0
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xwd -id "$window" -silent >"$work/shots/$1.xwd" || fail "screenshot $1 failed"
  convert "xwd:$work/shots/$1.xwd" "$work/shots/$1.png"
  echo $((WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480)) >"$work/shots/$1.scale"
  echo "${WIDTH}x$HEIGHT" >"$work/shots/$1.size"
}

shot window
xdotool key Print
sleep 0.5
saved=("$work/pictures/Velmora II"/velmora2-*.png)
[[ ${#saved[@]} -eq 1 && -f ${saved[0]} ]] || fail "Print Screen saved no PNG (see $work/real.err)"
notice=$(xdotool getwindowname "$window")
[[ $notice == "$title - snimek ulozen: $(basename "${saved[0]}")" ]] ||
  fail "the title says \"$notice\" after Print Screen"
sleep 2.2
[[ $(xdotool getwindowname "$window") == "$title" ]] || fail "the title did not come back"

xdotool key alt+Return
sleep 0.8
shot fullscreen
xdotool key alt+Return
sleep 0.8
shot back
xdotool key --delay 40 F10 a
code=0
wait "$program_pid" || code=$?
program_pid=""
[[ $code -eq 0 ]] || fail "exit code $code (see $work/real.err)"

"$runner" "$replay" --dir "$work/run" --start "$start" --out "$work/replay" --build-texts \
  shot:menu F10 a >"$work/replay.out" 2>"$work/replay.err" || fail "the replay failed"
cmp -s "$work/real.out" "$work/replay.out" || fail "the console differs from the replay's"

[[ $(cat "$work/shots/fullscreen.size") == 1920x1440 ]] ||
  fail "fullscreen is $(cat "$work/shots/fullscreen.size"), not the screen"
[[ $(cat "$work/shots/fullscreen.scale") == 3 ]] || fail "fullscreen is not at x3"
[[ $(cat "$work/shots/back.size") == "$(cat "$work/shots/window.size")" ]] ||
  fail "Alt+Enter again gave $(cat "$work/shots/back.size"), not $(cat "$work/shots/window.size")"

# same IMAGE SCALE: IMAGE shows the replay's frame at SCALE.
same() {
  masked_png "$1" "$1-masked.png" "$2"
  masked_png "$work/replay/menu.png" "$work/replay/menu-$2.png" "$2" "$(($2 * 100))%"
  local differing
  differing=$(compare -metric AE "$1-masked.png" "$work/replay/menu-$2.png" "$1-diff.png" 2>&1 || true)
  [[ $differing == 0 ]] || fail "$1 differs from the replay in $differing pixels"
}
cp "${saved[0]}" "$work/shots/saved.png"
same "$work/shots/saved.png" 1
for name in window fullscreen back; do
  same "$work/shots/$name.png" "$(cat "$work/shots/$name.scale")"
done
echo "wine_host_keys_test: Print Screen, its notice, Alt+Enter (x$(cat "$work/shots/window.scale")" \
  "-> x3 -> back): ok"
