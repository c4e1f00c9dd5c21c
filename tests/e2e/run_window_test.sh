#!/usr/bin/env bash
# velmora2 itself in a real window under a virtual X server, driven by real
# key events: every screenshot must equal the scripted host's frame of the
# same session (velmora2-replay), the clock masked since the two clocks run
# apart; the console and the exit code must be the same too. On a screen of
# twice the frame's size or more, the window may show the frame enlarged: the
# replay's frames are enlarged by the window's factor before the comparison.
# RUNNER starts both programs (wine-run.sh for the Windows build); the break
# case then closes the window; natively the break cases are signals and the
# display lost (the window destroyed, the connection or the server killed).
# WM "openbox" runs the sessions under that window manager: a Windows window
# too large for the screen with its frame starts maximized, which only a
# window manager does.
#
# usage: run_window_test.sh VELMORA2 VELMORA2_REPLAY E2E_DIR [WORK_DIR [WxH [RUNNER [WM]]]]
set -euo pipefail

usage="usage: run_window_test.sh VELMORA2 VELMORA2_REPLAY E2E_DIR [WORK_DIR [WxH [RUNNER [WM]]]]"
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
readonly wm=${7:-}
[[ -z $wm ]] || require_tools "run_window_test (skipped)" "$skip" "$wm" xprop
wm_pid=""
trap 'stop_processes; [[ -z $wm_pid ]] || kill "$wm_pid" 2>/dev/null || true' EXIT

start_virtual_display "${screen_size}x24" "$work" || fail "Xvfb did not start (see $work/xvfb.log)"
if [[ -n $wm ]]; then
  "$wm" --config-file "$here/openbox-rc.xml" >"$work/wm.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
  done
fi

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
  "keys:H=H e=e s=s l=l o=o 1=1 x=x BackSpace=Backspace" shot:typed \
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

# Every other key of the menus, the exit question and the submenu, by the
# way each reaches the program: Enter on each title, both cases of each
# letter, the scan codes that stand for letters (End, F7, Ctrl+F4, Alt+F8,
# Alt+F7), and keys that only repaint.
run_session every_key "$here/listing" \
  "keys:Return=Enter Right=Right Return=Enter Right=Right Return=Enter Right=Right Right=Right" \
  "keys:Return=Enter Escape=Esc Return=Enter" shot:enter_question \
  "keys:alt+F7=Alt+F7" shot:alt_f7_refused \
  "keys:Left=Left Return=Enter Up=Up" shot:up_wrapped \
  "keys:Return=Enter" shot:enter_author \
  "keys:Escape=Esc Down=Down Return=Enter shift+h=H h=h" shot:h_moved_up \
  "keys:shift+p=P p=p shift+p=P Return=Enter Escape=Esc End=End Escape=Esc shift+o=O Escape=Esc" \
  "keys:o=o Escape=Esc F7=F7 Escape=Esc ctrl+F4=Ctrl+F4 Escape=Esc alt+F8=Alt+F8" shot:alt_f8_about \
  "keys:Escape=Esc shift+a=A Escape=Esc a=a Escape=Esc Escape=Esc" shot:submenu_closed \
  "keys:shift+i=I Escape=Esc shift+d=D shift+m=M shift+k=K" shot:letters_ignored \
  "keys:shift+u=U shift+n=N" shot:shift_n_refused \
  "keys:u=u F7=F7"

# run_break NAME ACTION [IGNORED]: the program at its main menu (started with
# the signal IGNORED ignored, when given), then ACTION PID WINDOW; it must end
# through the break path: exit code 255, the console ending with "^C" and a
# line end, nothing from Xlib on standard error.
run_break() {
  local name=$1 action=$2 ignored=${3:-}
  local dir=$work/break-$name
  mkdir -p "$dir"
  (
    cd "$here/listing"
    if [[ -n $ignored ]]; then trap '' "$ignored"; fi
    exec "${runner[@]}" "$program"
  ) >"$dir/real.out" 2>"$dir/real.err" &
  program_pid=$!
  local window
  window=$(wait_for_window "$title") || fail "break $name: no window (see $dir/real.err)"
  sleep 0.3
  "$action" "$program_pid" "$window"
  local code=0
  wait "$program_pid" || code=$?
  program_pid=""
  [[ $code -eq 255 ]] || fail "break $name: exit code $code, expected 255 (see $dir/real.err)"
  [[ $(tail -c 3 "$dir/real.out" | od -An -tx1 | tr -d ' \n') == 5e430a ]] ||
    fail "break $name: the console does not end with ^C and a line end"
  ! grep -q '^X' "$dir/real.err" || fail "break $name: Xlib's own message (see $dir/real.err)"
  echo "run_window_test: break $name: ok"
}

interrupt() { kill -INT "$1"; }
hang_up() { kill -HUP "$1"; }
close_politely() { close_window "$2" || fail "could not ask the window to close"; }
# The window destroyed by another client: the next request for it is refused
# (BadWindow).
destroy_window() { xdotool windowclose "$2"; }
# The server closes the program's connection (xkill).
kill_client() { xdotool windowkill "$2"; }
# Started with SIGINT ignored, as under nohup: Ctrl-C goes unheard, SIGTERM
# still ends it.
interrupt_ignored() {
  kill -INT "$1"
  sleep 0.5
  kill -0 "$1" 2>/dev/null || fail "break interrupt_ignored: an ignored SIGINT ended the program"
  kill -TERM "$1"
}
kill_server() {
  kill "$xvfb_pid"
  xvfb_pid=""
}
# The server stops answering just as the break comes, so the teardown after
# "^C" waits on it: the program must still end within the break's 2 s; the
# server is killed only afterwards.
stop_server_at_break() {
  kill -STOP "$xvfb_pid"
  local start=$EPOCHREALTIME
  kill -INT "$1"
  for _ in $(seq 40); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.05
  done
  local alive=0
  kill -0 "$1" 2>/dev/null && alive=1
  local ms=$(((${EPOCHREALTIME/./} - ${start/./}) / 1000))
  { kill -KILL "$xvfb_pid" && wait "$xvfb_pid"; } 2>/dev/null || true
  xvfb_pid=""
  [[ $alive -eq 0 ]] || fail "break stop_server_at_break: still running ${ms} ms after the break"
  echo "run_window_test: break stop_server_at_break: ended ${ms} ms after the break"
}

# Ctrl-C in the terminal, or closing the window, while the main menu waits;
# natively also the terminal closed, a signal ignored at start, and the
# display lost every way: the window destroyed, the connection killed, the
# server stopped while the teardown needs it, the server ended (each leaving
# no display behind).
if [[ ${#runner[@]} -gt 0 ]]; then
  run_break close close_politely
else
  run_break interrupt interrupt
  run_break hang_up hang_up
  run_break interrupt_ignored interrupt_ignored INT
  run_break destroy_window destroy_window
  run_break kill_client kill_client
  run_break stop_server_at_break stop_server_at_break
  start_virtual_display "${screen_size}x24" "$work" || fail "Xvfb did not start again"
  run_break kill_server kill_server
fi
