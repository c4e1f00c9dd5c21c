#!/usr/bin/env bash
# velmora2 itself in a real window under a virtual X server, driven by real
# key events: every screenshot must equal the scripted host's frame of the
# same session (velmora2-replay), the clock masked since the two clocks run
# apart; the console and the exit code must be the same too. On a screen of
# twice the frame's size or more, the window may show the frame enlarged: the
# replay's frames are enlarged by the window's factor before the comparison.
# RUNNER starts both programs (wine-run.sh for the Windows build); the break
# case then closes the window, else it sends SIGINT as Ctrl-C in a terminal.
#
# usage: run_window_test.sh VELMORA2 VELMORA2_REPLAY E2E_DIR [WORK_DIR [WxH [RUNNER]]]
set -euo pipefail

usage="usage: run_window_test.sh VELMORA2 VELMORA2_REPLAY E2E_DIR [WORK_DIR [WxH [RUNNER]]]"
program=$(realpath "${1:?$usage}")
replay=$(realpath "${2:?$usage}")
readonly here=${3:?$usage}
work=${4:-$(mktemp -d)}
readonly screen_size=${5:-640x480}
runner=()
if [[ -n ${6:-} ]]; then
  runner=("$(realpath "$6")")
  # wine's desktop process keeps the display it started on: a server left
  # from a run on another display must be gone first.
  export WINEPREFIX=${WINEPREFIX:-$(dirname "$program")/wine-prefix}
  wineserver -w || true
fi
rm -rf "$work"
mkdir -p "$work"
readonly title="Velmora II"
readonly skip=77
fail() {
  echo "run_window_test: FAIL: $*" >&2
  exit 1
}

# shellcheck source=tests/e2e/virtual_display.sh
source "$(dirname "$0")/virtual_display.sh"
require_tools "run_window_test (skipped)" "$skip" Xvfb xdotool xwd convert compare
trap stop_processes EXIT

start_virtual_display "${screen_size}x24" "$work" || fail "Xvfb did not start (see $work/xvfb.log)"

# masked_png IN OUT SCALE [ENLARGE]: the frame's part of a window at SCALE
# (centred, borders cut off), enlarged first when asked, the clock box and
# its glyph on the menu bar blacked out.
masked_png() {
  local scale=$3
  local mask="$((530 * scale)),$((8 * scale)) $((640 * scale - 1)),$((29 * scale - 1))"
  convert "$1" ${4:+-scale "$4"} -gravity center -crop "$((640 * scale))x$((480 * scale))+0+0" \
    +repage -depth 8 -type TrueColor -fill black -draw "rectangle $mask" "PNG24:$2"
}

# The session's steps: "keys:WORDS" for xdotool and the same keys as script
# words for the replay, or "shot:NAME".
run_session() {
  local name=$1 config_dir=$2
  shift 2
  local dir=$work/$name
  mkdir -p "$dir/real" "$dir/replay"
  cp -r "$config_dir/." "$dir/run"

  local start
  start=$(date '+%Y-%m-%d %H:%M:%S')
  (cd "$dir/run" && exec "${runner[@]}" "$program") >"$dir/real.out" 2>"$dir/real.err" &
  program_pid=$!
  local window
  window=$(wait_for_window "$title") || fail "$name: no window named \"$title\" (see $dir/real.err)"
  sleep 0.3
  local WIDTH=0 HEIGHT=0 scale
  eval "$(xdotool getwindowgeometry --shell "$window")"
  scale=$((WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480))
  ((scale >= 1)) || fail "$name: the window is ${WIDTH}x$HEIGHT, below the frame's size"

  local script=() step
  for step in "$@"; do
    case $step in
      keys:*)
        local words=${step#keys:}
        local word
        for word in $words; do
          xdotool key --delay 40 "${word%%=*}"
          script+=("${word#*=}")
        done
        sleep 0.4
        ;;
      shot:*)
        xwd -id "$window" -silent >"$dir/real/${step#shot:}.xwd" || fail "$name: screenshot failed"
        convert "xwd:$dir/real/${step#shot:}.xwd" "$dir/real/${step#shot:}.png"
        script+=("$step")
        ;;
    esac
  done

  local code=0
  wait "$program_pid" || code=$?
  program_pid=""
  local replay_code=0
  "${runner[@]}" "$replay" --dir "$dir/run" --start "$start" --out "$dir/replay" --build-texts "${script[@]}" \
    >"$dir/replay.out" 2>"$dir/replay.err" || replay_code=$?
  [[ $code -eq $replay_code ]] || fail "$name: exit code $code, the replay gave $replay_code"
  [[ $code -eq 0 ]] || fail "$name: exit code $code (see $dir/real.err)"
  cmp -s "$dir/real.out" "$dir/replay.out" || fail "$name: the console differs from the replay's"
  [[ $(tail -n 2 "$dir/real.out") == $'\nKonec ...' ]] || fail "$name: the console does not end with Konec"

  for step in "$@"; do
    [[ $step == shot:* ]] || continue
    local shot=${step#shot:}
    masked_png "$dir/real/$shot.png" "$dir/real/$shot-masked.png" "$scale"
    masked_png "$dir/replay/$shot.png" "$dir/replay/$shot-masked.png" "$scale" "$((scale * 100))%"
    local differing
    differing=$(compare -metric AE "$dir/real/$shot-masked.png" "$dir/replay/$shot-masked.png" \
      "$dir/$shot-diff.png" 2>&1 || true)
    [[ $differing == 0 ]] ||
      fail "$name: shot $shot differs from the replay in $differing pixels (see $dir/$shot-diff.png)"
  done
  echo "run_window_test: $name at scale $scale: ok"
}

# Log layout with a password: the gate, the menus with arrows, the submenu, a
# box, Esc, a refused exit and a confirmed one. xdotool names=script words.
run_session log_with_password "$here/log_with_password" \
  shot:gate \
  "keys:H=H e=e s=s l=l o=o 1=1" shot:typed \
  "keys:Return=Enter" shot:menu \
  "keys:Right=Right Right=Right" shot:right \
  "keys:i=i" shot:submenu \
  "keys:Down=Down Return=Enter" shot:about \
  "keys:Escape=Esc" shot:back \
  "keys:Escape=Esc" shot:closed \
  "keys:F10=F10" shot:question \
  "keys:n=n" shot:refused \
  "keys:F10=F10 a=a"

# Listing layout without a password: the author box by its letter.
run_session listing "$here/listing" \
  shot:menu \
  "keys:Left=Left i=i a=a" shot:author \
  "keys:Escape=Esc Escape=Esc u=u" shot:question \
  "keys:shift+a=A"

# Ctrl-C in the terminal, or closing the window, while the main menu waits:
# the break path.
mkdir -p "$work/break"
(cd "$here/listing" && exec "${runner[@]}" "$program") >"$work/break/real.out" \
  2>"$work/break/real.err" &
program_pid=$!
window=$(wait_for_window "$title") || fail "break: no window named \"$title\" (see $work/break/real.err)"
sleep 0.3
if [[ ${#runner[@]} -gt 0 ]]; then
  close_window "$window" || fail "break: could not ask the window to close"
else
  kill -INT "$program_pid"
fi
code=0
wait "$program_pid" || code=$?
program_pid=""
[[ $code -eq 255 ]] || fail "break: exit code $code, expected 255"
[[ $(tail -c 3 "$work/break/real.out" | od -An -tx1 | tr -d ' \n') == 5e430a ]] ||
  fail "break: the console does not end with ^C and a line end"
echo "run_window_test: break: ok"
