#!/usr/bin/env bash
# The desktop around the program, under a virtual 2560 x 1440 screen with a
# real window manager (openbox): the first window with its title bar and
# borders fits the work area, Alt+Enter gives a fullscreen frame at x3 and
# back, Print Screen (and Ctrl+Print Screen) writes the frame as a PNG into
# the pictures folder of a temporary HOME (the replay's frame, clock masked),
# the window has its icon,
# and the launcher's first start from that HOME makes the data folder and
# shows the main menu in a terminal window that shows the console's "■".
#
# usage: desktop_test.sh BUILD_DIR VELMORA2_REPLAY E2E_DIR WORK_DIR
set -euo pipefail

usage="usage: desktop_test.sh BUILD_DIR VELMORA2_REPLAY E2E_DIR WORK_DIR"
build=$(realpath "${1:?$usage}")
replay=$(realpath "${2:?$usage}")
here=$(realpath "${3:?$usage}")
readonly here
work=${4:?$usage}
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
readonly title="Velmora II"
readonly skip=77
readonly screen_width=2560 screen_height=1440

fail() {
  echo "desktop_test: FAIL: $*" >&2
  exit 1
}

for tool in Xvfb xdotool xprop xwininfo xwd openbox xterm convert compare; do
  command -v "$tool" >/dev/null || { echo "desktop_test: $tool is missing, skipped" >&2; exit $skip; }
done

# shellcheck source=tests/e2e/virtual_display.sh
source "$(dirname "$0")/virtual_display.sh"
wm_pid=""
launcher_pid=""
stop_all() {
  if [[ -n $launcher_pid ]]; then kill "$launcher_pid" 2>/dev/null || true; fi
  if [[ -n $wm_pid ]]; then kill "$wm_pid" 2>/dev/null || true; fi
  stop_processes
}
trap stop_all EXIT

start_virtual_display "${screen_width}x${screen_height}x24" "$work" ||
  fail "Xvfb did not start (see $work/xvfb.log)"
openbox --config-file "$here/openbox-rc.xml" >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done

# A fresh user whose pictures folder user-dirs.dirs names.
export HOME=$work/home
unset XDG_CONFIG_HOME XDG_DATA_HOME
mkdir -p "$HOME/.config"
# shellcheck disable=SC2016 # $HOME is for the file's readers to expand
printf 'XDG_PICTURES_DIR="$HOME/Obr\xc3\xa1zky"\n' >"$HOME/.config/user-dirs.dirs"
readonly shots_dir="$HOME/Obrázky/Velmora II"

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
readonly prefix=$work/prefix

find_window() {
  window=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1 || true)
  [[ -n $window ]]
}

# The inside of the window: x y width height.
geometry() {
  xwininfo -id "$1" |
    awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
         /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# masked PNG IN OUT SCALE LEFT TOP: the clock blacked out at that enlargement
# and place of the frame.
masked_png() {
  local scale=$3 left=$4 top=$5
  convert "$1" -depth 8 -type TrueColor -fill black \
    -draw "rectangle $((left + 530 * scale)),$((top + 8 * scale)) $((left + 640 * scale - 1)),$((top + 29 * scale - 1))" \
    "PNG24:$2"
}

same_picture() {
  local differing
  differing=$(compare -metric AE "$1" "$2" "$3" 2>&1 || true)
  [[ $differing == 0 ]] || fail "$4 differs from the replay's frame in $differing pixels (see $3)"
}

# --- velmora2 in the demo folder
run_dir=$work/run
mkdir -p "$run_dir"
cp -r "$here/../../demo/." "$run_dir/"
start=$(date '+%Y-%m-%d %H:%M:%S')
(cd "$run_dir" && exec "$prefix/bin/velmora2") >"$work/real.out" 2>"$work/real.err" &
program_pid=$!
wait_for find_window || fail "no window named \"$title\" (see $work/real.err)"
xdotool windowactivate --sync "$window"
sleep 0.5
"$replay" --dir "$run_dir" --start "$start" --out "$work/replay" --build-texts shot:menu F10 a \
  >"$work/replay.out" 2>&1 || fail "the replay failed (see $work/replay.out)"

read -r x y width height < <(geometry "$window")
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | tr -d ',' |
  awk '{print $3, $4, $5, $6}')
[[ $top -gt 0 ]] || fail "the window manager gave the window no title bar"
((x - left >= 0 && y - top >= 0 && x + width + right <= screen_width &&
  y + height + bottom <= screen_height)) ||
  fail "the window $width x $height at $x,$y with borders $left $right $top $bottom leaves the screen"
[[ "$width x $height" == "1280 x 960" ]] ||
  fail "the first window is $width x $height, not the largest whole scale that fits (x2)"
echo "desktop_test: first window $width x $height at $x,$y, borders $left $right $top $bottom: ok"

# Read whole: a reader that stops at the first line makes xprop die of SIGPIPE.
icon=$(xprop -id "$window" _NET_WM_ICON)
[[ $icon == *"Icon (64 x 64)"* ]] || fail "no _NET_WM_ICON"
echo "desktop_test: _NET_WM_ICON: ok"

# --- Print Screen
xdotool key Print
wait_for compgen -G "$shots_dir/velmora2-*.png" >/dev/null || fail "no screenshot in $shots_dir"
shot=$(compgen -G "$shots_dir/velmora2-*.png" | head -n 1)
[[ $(basename "$shot") =~ ^velmora2-[0-9]{4}(-[0-9]{2}){5}\.png$ ]] || fail "screenshot name $shot"
xprop -id "$window" _NET_WM_NAME | grep -qF "$(basename "$shot")" ||
  fail "the title does not name the screenshot"
masked_png "$shot" "$work/shot-masked.png" 1 0 0
masked_png "$work/replay/menu.png" "$work/replay-masked.png" 1 0 0
same_picture "$work/shot-masked.png" "$work/replay-masked.png" "$work/shot-diff.png" "the screenshot"
[[ $(identify -format '%w x %h %[type]' "$shot") == "640 x 480 Palette" ]] ||
  fail "the screenshot is $(identify -format '%w x %h %[type]' "$shot")"
sleep 2.2
[[ $(xprop -id "$window" _NET_WM_NAME) == *"= \"$title\"" ]] || fail "the title did not come back"
echo "desktop_test: Print Screen wrote $(basename "$shot"), the replay's frame: ok"
# Where the desktop keeps Print Screen for itself (Debian's openbox binds
# it), Ctrl+Print Screen reaches the window.
two_shots() { [[ $(compgen -G "$shots_dir/velmora2-*.png" | wc -l) -eq 2 ]]; }
xdotool key ctrl+Print
wait_for two_shots || fail "Ctrl+Print Screen wrote no second screenshot"
echo "desktop_test: Ctrl+Print Screen wrote a second screenshot: ok"

# --- Alt+Enter, twice there and back
fullscreen_now() { [[ $(geometry "$window") == "0 0 $screen_width $screen_height" ]]; }
windowed_again() { [[ $(geometry "$window") == "$x $y $width $height" ]]; }
convert "$work/replay/menu.png" -scale 300% -background black -gravity center \
  -extent "${screen_width}x${screen_height}" "$work/replay-x3.png"
masked_png "$work/replay-x3.png" "$work/replay-x3-masked.png" 3 320 0
for round in 1 2; do
  xdotool key alt+Return
  wait_for fullscreen_now || fail "Alt+Enter: not fullscreen ($(geometry "$window"))"
  sleep 0.4
  xwd -root -silent >"$work/full.xwd"
  convert "xwd:$work/full.xwd" "$work/full.png"
  masked_png "$work/full.png" "$work/full-masked.png" 3 320 0
  same_picture "$work/full-masked.png" "$work/replay-x3-masked.png" "$work/full-diff.png" \
    "the fullscreen frame"
  xdotool key alt+Return
  wait_for windowed_again || fail "Alt+Enter again: $(geometry "$window"), not $x $y $width $height"
  echo "desktop_test: Alt+Enter round $round: x3 on black and back: ok"
done

xdotool key --delay 40 F10 a
code=0
wait "$program_pid" || code=$?
program_pid=""
[[ $code -eq 0 ]] || fail "velmora2 ended with $code (see $work/real.err)"
[[ ! -s $work/real.err ]] || fail "velmora2 wrote to standard error: $(cat "$work/real.err")"

# --- the launcher's first start, as the desktop starts it: no terminal
data_dir=$HOME/.local/share/velmora2
start=$(date '+%Y-%m-%d %H:%M:%S')
"$prefix/bin/velmora2-launch" </dev/null >"$work/launch.out" 2>&1 &
launcher_pid=$!
wait_for find_window || fail "the launcher showed no window named \"$title\" (see $work/launch.out)"
terminal=$(xdotool search --name "^$title - velmora2-launch\$" | head -n 1) || true
[[ -n $terminal ]] || fail "no terminal window"
# The console's progress lines begin with "■": in the terminal's first
# column three runs of rows dark across most of a cell, where a missing
# glyph (a font without it, a terminal not in UTF-8) leaves them blank.
xdotool windowactivate --sync "$terminal"
sleep 0.3
xwd -id "$terminal" -silent >"$work/terminal.xwd"
squares=$(convert "xwd:$work/terminal.xwd" -crop 12x400+0+0 +repage -colorspace Gray \
  -threshold 50% -depth 8 txt:- |
  awk -F'[,:]' '/black|#000000/ {dark[$2]++} END {
    for (y = 0; y < 400; y++) { full = dark[y] >= 6; if (full && !last) runs++; last = full }
    print runs + 0 }')
((squares >= 3)) || fail "the launcher's terminal shows no \"■\" (see $work/terminal.xwd)"
echo "desktop_test: the launcher's terminal shows \"■\": ok"
xdotool windowactivate --sync "$window"
[[ $(od -An -c "$data_dir/velmora2.cfg" | tr -s ' ') == " \r \n T R U E \r \n" ]] ||
  fail "the data folder's velmora2.cfg: $(od -An -c "$data_dir/velmora2.cfg")"
[[ $(stat -c %a "$data_dir/velmora2.cfg") == 600 ]] || fail "velmora2.cfg is not private"
[[ -d $data_dir/ZAZNAMY && -z $(ls -A "$data_dir/ZAZNAMY") ]] || fail "no empty ZAZNAMY"
sleep 0.5
xwd -id "$window" -silent >"$work/launched.xwd"
convert "xwd:$work/launched.xwd" "$work/launched.png"
"$replay" --dir "$data_dir" --start "$start" --out "$work/replay-launch" --build-texts \
  shot:menu F10 a >"$work/replay-launch.out" 2>&1 || fail "the replay of the launch failed"
convert "$work/replay-launch/menu.png" -scale 200% "$work/replay-launch-x2.png"
masked_png "$work/launched.png" "$work/launched-masked.png" 2 0 0
masked_png "$work/replay-launch-x2.png" "$work/replay-launch-masked.png" 2 0 0
same_picture "$work/launched-masked.png" "$work/replay-launch-masked.png" "$work/launch-diff.png" \
  "the launched window"
xdotool key --delay 40 F10 a
wait "$launcher_pid" || fail "the launcher ended with $? (see $work/launch.out)"
launcher_pid=""
echo "desktop_test: the launcher made $data_dir and showed the main menu: ok"
