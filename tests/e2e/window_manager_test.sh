#!/usr/bin/env bash
# The window where the window manager does not help, on virtual X screens:
#   first    the first window: on 640 x 480 under openbox (scale 1 and a title
#            bar cannot fit) it covers the screen at scale 1; under twm
#            (reports no frame) on 2560 x 1440 its frame stays on the screen
#   toggle   Alt+Enter without a window manager and under twm (no fullscreen
#            state): the frame covers the screen at the largest whole scale,
#            the second press brings the inside back to its place and size,
#            and later frames are the replay's, unshifted
#   burst N  N presses of Alt+Enter 1 ms apart: the state by parity, and the
#            next key answered within a second of the last press
# Every picture is compared with velmora2-replay's frame of the same session
# (clock masked).
#
# usage: window_manager_test.sh VELMORA2 VELMORA2_REPLAY E2E_DIR WORK_DIR
set -euo pipefail

usage="usage: window_manager_test.sh VELMORA2 VELMORA2_REPLAY E2E_DIR WORK_DIR"
program=$(realpath "${1:?$usage}")
replay=$(realpath "${2:?$usage}")
here=$(realpath "${3:?$usage}")
readonly program replay here
work=${4:?$usage}
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
readonly title="Velmora II"
readonly skip=77

fail() {
  echo "window_manager_test: FAIL: $*" >&2
  exit 1
}

# shellcheck source=tests/e2e/virtual_display.sh
source "$here/virtual_display.sh"
require_tools "window_manager_test (skipped)" "$skip" Xvfb xdotool xwininfo xprop xwd convert \
  compare openbox twm
wm_pid=""
stop_all() {
  [[ -z $wm_pid ]] || kill "$wm_pid" 2>/dev/null || true
  stop_processes
}
trap stop_all EXIT

# The inside of a window: x y width height.
geometry() {
  xwininfo -id "$1" |
    awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
         /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# screen WxH WM: a fresh virtual screen, under WM unless "none".
screen() {
  # The last server gone first: a new one may be given its number.
  stop_all
  wait "$xvfb_pid" 2>/dev/null || true
  wm_pid=""
  screen_size=$1
  screen_width=${1%x*}
  screen_height=${1#*x}
  wm=$2
  mkdir -p "$work/screen-$1-$2"
  start_virtual_display "${screen_size}x24" "$work/screen-$1-$2" || fail "Xvfb did not start"
  wait_for eval "xwininfo -root >/dev/null 2>&1" ||
    fail "the display $DISPLAY takes no client"
  case $wm in
    none) ;;
    openbox)
      openbox --config-file "$here/openbox-rc.xml" >"$work/wm.log" 2>&1 &
      wm_pid=$!
      wait_for eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
        fail "openbox did not start"
      ;;
    twm)
      twm >"$work/wm.log" 2>&1 &
      wm_pid=$!
      # Up once it redirects the root window's children: a window made
      # before would go unmanaged.
      wait_for eval 'xwininfo -root -tree | grep -q "twm"' || sleep 0.5
      ;;
  esac
}

# start NAME: velmora2 in a copy of the demo; sets window, x y width height.
start() {
  case_name=$1
  run_dir=$work/$case_name
  mkdir -p "$run_dir"
  cp -r "$here/../../demo/." "$run_dir/"
  start_time=$(date '+%Y-%m-%d %H:%M:%S')
  (cd "$run_dir" && exec "$program") >"$work/$case_name.out" 2>"$work/$case_name.err" &
  program_pid=$!
  window=$(wait_for_window "$title") ||
    fail "$case_name: no window on $DISPLAY; stderr: $(cat "$work/$case_name.err")"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  sleep 0.5
  read -r x y width height < <(geometry "$window")
}

# shots SCRIPT...: the replay's frames of the session, in $work/NAME-shots.
shots() {
  "$replay" --dir "$run_dir" --start "$start_time" --out "$work/$case_name-shots" --build-texts \
    "$@" >"$work/$case_name-replay.out" 2>&1 || fail "$case_name: the replay failed"
}

# finish: the program ends by its own keys with 0 and nothing on stderr.
finish() {
  xdotool key --delay 40 F10 a
  local code=0
  wait "$program_pid" || code=$?
  program_pid=""
  [[ $code -eq 0 ]] || fail "$case_name: velmora2 ended with $code"
  [[ ! -s $work/$case_name.err ]] || fail "$case_name: stderr: $(cat "$work/$case_name.err")"
}

# shows SHOT: the screen shows the replay's frame SHOT at the window's
# present place and size, enlarged by the largest whole scale that fits it,
# centred on black; the clock masked.
shows() {
  local shot=$1 wx wy ww wh scale
  read -r wx wy ww wh < <(geometry "$window")
  scale=$((ww / 640 < wh / 480 ? ww / 640 : wh / 480))
  ((scale >= 1)) || return 1
  local left=$(((ww - 640 * scale) / 2)) top=$(((wh - 480 * scale) / 2))
  local clock="rectangle $((left + 530 * scale)),$((top + 8 * scale)) $((left + 640 * scale - 1)),$((top + 29 * scale - 1))"
  xwd -root -silent >"$work/seen.xwd" || return 1
  convert "xwd:$work/seen.xwd" -crop "${ww}x${wh}+${wx}+${wy}" +repage -depth 8 -type TrueColor \
    -fill black -draw "$clock" "PNG24:$work/seen.png" || return 1
  convert "$work/$case_name-shots/$shot.png" -scale "$((scale * 100))%" -background black \
    -gravity center -extent "${ww}x${wh}" +repage -depth 8 -type TrueColor -fill black \
    -draw "$clock" "PNG24:$work/expected.png"
  [[ $(compare -metric AE "$work/seen.png" "$work/expected.png" null: 2>&1 || true) == 0 ]]
}

shows_soon() {
  wait_for shows "$1" || {
    cp "$work/seen.png" "$work/$case_name-$1-seen.png"
    cp "$work/expected.png" "$work/$case_name-$1-expected.png"
    fail "$case_name: the window ($(geometry "$window")) does not show the replay's $1 (see $work/$case_name-$1-seen.png)"
  }
}

at() { [[ $(geometry "$window") == "$*" ]]; }

# --- the first window
screen 640x480 openbox
start first-640x480-openbox
shots shot:menu F10 a
wait_for at 0 0 640 480 || fail "first window on 640 x 480: $(geometry "$window"), not the whole screen"
shows_soon menu
finish
echo "window_manager_test: first window on 640 x 480 under openbox: the screen at scale 1: ok"

screen 2560x1440 twm
start first-2560x1440-twm
shots shot:menu F10 a
frame=$(xwininfo -children -id "$window" | awk '/Parent window id/ {print $4}')
read -r fx fy fw fh < <(geometry "$frame")
((fx >= 0 && fy >= 0 && fx + fw <= screen_width && fy + fh <= screen_height)) ||
  fail "first window under twm: its frame $fw x $fh at $fx,$fy leaves the screen"
[[ "$width x $height" == "1280 x 960" ]] || fail "first window under twm: $width x $height, not x2"
shows_soon menu
finish
echo "window_manager_test: first window on 2560 x 1440 under twm: x2, frame $fw x $fh at $fx,$fy: ok"

# --- Alt+Enter where the window manager keeps no fullscreen state
for setup in "800x600 none" "1280x1024 none" "800x600 twm" "1280x1024 twm"; do
  read -r size manager <<<"$setup"
  screen "$size" "$manager"
  start "toggle-$size-$manager"
  shots shot:menu i shot:submenu Esc F10 shot:exit a
  for round in 1 2; do
    xdotool key alt+Return
    wait_for at 0 0 "$screen_width" "$screen_height" ||
      fail "$case_name: Alt+Enter $round: $(geometry "$window"), not the whole screen"
    shows_soon menu
    xdotool key alt+Return
    wait_for at "$x" "$y" "$width" "$height" ||
      fail "$case_name: Alt+Enter again: $(geometry "$window"), not $x $y $width $height"
    shows_soon menu
  done
  xdotool key i
  shows_soon submenu
  xdotool key Escape F10
  shows_soon exit
  xdotool key a
  code=0
  wait "$program_pid" || code=$?
  program_pid=""
  [[ $code -eq 0 ]] || fail "$case_name: velmora2 ended with $code"
  echo "window_manager_test: Alt+Enter on $size under $manager: the screen and back, twice: ok"
done

# --- presses 1 ms apart: the state by parity with the exit question on it,
# then as many again and at once F10 and "a", which must end the program
# within a second of the last press.
for setup in "1280x1024 openbox" "1280x1024 none"; do
  read -r size manager <<<"$setup"
  screen "$size" "$manager"
  for presses in 2 3 200; do
    start "burst-$presses-$size-$manager"
    shots shot:menu F10 shot:exit n F10 a
    keys=()
    for _ in $(seq "$presses"); do keys+=(alt+Return); done
    xdotool key --delay 1 "${keys[@]}"
    xdotool key F10
    if ((presses % 2 == 0)); then
      wanted="$x $y $width $height"
    else
      wanted="0 0 $screen_width $screen_height"
    fi
    wait_for at "$wanted" || fail "$case_name: $(geometry "$window") after $presses presses, not $wanted"
    shows_soon exit
    xdotool key n
    xdotool key --delay 1 "${keys[@]}"
    sent=$(date +%s%N)
    xdotool key F10 a
    code=0
    wait "$program_pid" || code=$?
    program_pid=""
    answered_ms=$((($(date +%s%N) - sent) / 1000000))
    [[ $code -eq 0 ]] || fail "$case_name: velmora2 ended with $code"
    ((answered_ms <= 1000)) ||
      fail "$case_name: the keys after the presses were answered after $answered_ms ms"
    echo "window_manager_test: $presses presses 1 ms apart under $manager: $wanted; the keys" \
      "after as many again answered in $answered_ms ms: ok"
  done
done
