#!/usr/bin/env bash
# Alt+Enter right after the first frame, ten starts in a row, under wine in
# Xvfb of WxH: each time the window covers the whole screen and shows the
# frame centred at the largest whole factor, the replay's frame of the same
# moment pixel for pixel (clock masked). WM "openbox" runs the starts under
# that window manager, held for a moment across each toggle as a busy one is:
# its answers to the window's change then come after the change (which left
# the window at its old size in the top-left corner, a start in twenty on a
# loaded core).
#
# usage: wine_first_fullscreen_test.sh VELMORA2.exe VELMORA2_REPLAY.exe E2E_DIR WORK_DIR RUNNER WxH [WM]
set -euo pipefail

usage="usage: wine_first_fullscreen_test.sh VELMORA2.exe VELMORA2_REPLAY.exe E2E_DIR WORK_DIR RUNNER WxH [WM]"
program=$(realpath "${1:?$usage}")
replay=$(realpath "${2:?$usage}")
readonly here=${3:?$usage}
readonly work=${4:?$usage}
runner=$(realpath "${5:?$usage}")
readonly screen_size=${6:?$usage}
readonly wm=${7:-}
readonly frame_scale=$((${screen_size%x*} / 640 < ${screen_size#*x} / 480 ? ${screen_size%x*} / 640 : ${screen_size#*x} / 480))
export WINEPREFIX=${WINEPREFIX:-$(dirname "$program")/wine-prefix}
readonly title="Velmora II"
readonly starts=10
readonly skip=77
fail() {
  echo "wine_first_fullscreen_test: FAIL: $*" >&2
  exit 1
}

# shellcheck source=tests/e2e/virtual_display.sh
source "$(dirname "$0")/virtual_display.sh"
require_tools "wine_first_fullscreen_test (skipped)" "$skip" Xvfb xdotool xwd convert compare wine \
  ${wm:+"$wm"}
wineserver -w || true
rm -rf "$work"
mkdir -p "$work/shots" "$work/replay"
wm_pid=""
finish() {
  if [[ -n $wm_pid ]]; then
    kill -CONT "$wm_pid" 2>/dev/null || true
    kill "$wm_pid" 2>/dev/null || true
  fi
  stop_processes
}
trap finish EXIT
# Wine's first process fixes its display: the display comes first.
start_virtual_display "${screen_size}x24" "$work" || fail "Xvfb did not start (see $work/xvfb.log)"
if [[ -n $wm ]]; then
  "$wm" --config-file "$here/openbox-rc.xml" >"$work/wm.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
  done
fi
cp -r "$here/listing/." "$work/run"

# drawn WINDOW: whether any pixel of the window is lit yet.
drawn() {
  local brightest
  brightest=$(xwd -id "$1" -silent 2>/dev/null | convert xwd:- -format '%[fx:maxima]' info: 2>/dev/null)
  [[ -n $brightest && $brightest != 0 ]]
}

for run in $(seq "$starts"); do
  start=$(date '+%Y-%m-%d %H:%M:%S')
  (cd "$work/run" && exec "$runner" "$program") >"$work/real-$run.out" 2>"$work/real-$run.err" &
  program_pid=$!
  window=$(wait_for_window "$title") || fail "start $run: no window (see $work/real-$run.err)"
  for _ in $(seq 200); do
    drawn "$window" && break
    sleep 0.02
  done
  if [[ -n $wm_pid ]]; then kill -STOP "$wm_pid"; fi
  xdotool key alt+Return
  sleep 0.3
  if [[ -n $wm_pid ]]; then kill -CONT "$wm_pid"; fi
  sleep 1
  WIDTH=0
  HEIGHT=0
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xwd -id "$window" -silent >"$work/shots/$run.xwd" || fail "start $run: no screenshot"
  convert "xwd:$work/shots/$run.xwd" "$work/shots/$run.png"
  xdotool key --delay 40 F10 a
  code=0
  wait "$program_pid" || code=$?
  program_pid=""
  [[ $code -eq 0 ]] || fail "start $run: exit code $code (see $work/real-$run.err)"
  [[ ${WIDTH}x$HEIGHT == "$screen_size" ]] || fail "start $run: fullscreen is ${WIDTH}x$HEIGHT"
  if [[ $run -eq 1 ]]; then
    "$runner" "$replay" --dir "$work/run" --start "$start" --out "$work/replay" --build-texts \
      shot:menu F10 a >"$work/replay.out" 2>"$work/replay.err" || fail "the replay failed"
    masked_png "$work/replay/menu.png" "$work/replay/menu-$frame_scale.png" "$frame_scale" "$((frame_scale * 100))%"
  fi
  masked_png "$work/shots/$run.png" "$work/shots/$run-masked.png" "$frame_scale"
  differing=$(compare -metric AE "$work/shots/$run-masked.png" "$work/replay/menu-$frame_scale.png" \
    "$work/shots/$run-diff.png" 2>&1 || true)
  [[ $differing == 0 ]] || fail "start $run: the frame is not centred at x$frame_scale ($differing pixels differ)"
done
echo "wine_first_fullscreen_test: $starts starts on $screen_size${wm:+ under $wm}, Alt+Enter after the" \
  "first frame: x$frame_scale on the whole screen"
