#!/usr/bin/env bash
# velmora2 itself in a real window under a virtual X server, driven by real
# key events: every screenshot must equal the scripted host's frame of the
# same session (velmora2-replay), the clock masked since the two clocks run
# apart; the console and the exit code must be the same too. On a screen of
# twice the frame's size or more, the window may show the frame enlarged: the
# replay's frames are enlarged by the window's factor before the comparison.
# Then every way of a break, each of which must end the program with 255
# within 2 s: the window closed in every screen and in fullscreen, and
# natively also signals and the display lost at any moment (the window
# destroyed, the connection killed, the server stopped or killed).
# RUNNER starts both programs (wine-run.sh for the Windows build); the break
# cases are then the window's close only. WM "openbox" runs all of it under
# that window manager: a Windows window too large for the screen with its
# frame starts maximized, which only a window manager does.
#
# BREAK_WM runs the break cases once more under that window manager.
#
# PART chooses what runs: "all" (the default); "scaled", what the screen's
# size changes, for a second screen after a run of all on the frame's size:
# the sessions of both layouts (the every-key session tests keys, the same at
# any scale) and the break cases in fullscreen, then BREAK_WM's whole table;
# "smoke", one session and a few breaks of each kind (a signal, the window
# closed, the display lost), for an instrumented build.
#
# usage: run_window_test.sh VELMORA2 VELMORA2_REPLAY E2E_DIR [WORK_DIR [WxH [RUNNER [WM [BREAK_WM [PART]]]]]]
set -euo pipefail

usage="usage: run_window_test.sh VELMORA2 VELMORA2_REPLAY E2E_DIR [WORK_DIR [WxH [RUNNER [WM [BREAK_WM [PART]]]]]]"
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
wm=${7:-}
readonly break_wm=${8:-}
readonly part=${9:-all}
[[ $part == all || $part == scaled || $part == smoke ]] || fail "no part \"$part\"; $usage"
for tool in "$wm" "$break_wm"; do
  [[ -z $tool ]] || require_tools "run_window_test (skipped)" "$skip" "$tool" xprop
done
wm_pid=""
trap 'stop_processes; [[ -z $wm_pid ]] || kill "$wm_pid" 2>/dev/null || true' EXIT

# The display, and the window manager when one is asked for; started again
# after a break case that ended the server.
start_display() {
  start_virtual_display "${screen_size}x24" "$work" || fail "Xvfb did not start (see $work/xvfb.log)"
  [[ -z $wm ]] || start_wm
}
start_wm() {
  "$wm" --config-file "$here/openbox-rc.xml" >>"$work/wm.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    sleep 0.05
  done
  fail "$wm did not start (see $work/wm.log)"
}

start_display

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
  # Made in the console phase's pauses, the window is nobody's to find until
  # the last of them, after the settings' line.
  grep -q "Cteni nastaveni CFG" "$dir/real.out" || fail "$name: a window named before graphics mode"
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
        local word names=()
        for word in $words; do
          names+=("${word%%=*}")
          script+=("${word#*=}")
        done
        # One xdotool for the step's keys: a process for each cost seconds.
        xdotool key --delay 40 "${names[@]}"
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
if [[ $part != smoke ]]; then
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
fi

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
if [[ $part == all ]]; then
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
fi

# run_break NAME CONFIG KEYS ACTION [IGNORED]: the program in CONFIG's folder
# (started with the signal IGNORED ignored, when given), KEYS typed to reach
# a screen, then ACTION PID WINDOW; it must end through the break path within
# 2 s of the moment ACTION sets in break_at: exit code 255, the console
# ending with "^C" and a line end, nothing from Xlib on standard error. An
# action that stops the server leaves it in stopped_server, killed here.
break_at=""
stopped_server=""
run_break() {
  local name=$1 config=$2 keys=$3 action=$4 ignored=${5:-}
  local dir=$work/break-$name${wm:+-$wm}
  mkdir -p "$dir"
  (
    cd "$config"
    if [[ -n $ignored ]]; then trap '' "$ignored"; fi
    exec "${runner[@]}" "$program"
  ) >"$dir/real.out" 2>"$dir/real.err" &
  program_pid=$!
  local window
  window=$(wait_for_window "$title") || fail "break $name: no window (see $dir/real.err)"
  sleep 0.3
  if [[ -n $keys ]]; then
    # shellcheck disable=SC2086 # the keys are words
    xdotool key --delay 40 $keys
    sleep 0.4
  fi
  break_at=$EPOCHREALTIME
  "$action" "$program_pid" "$window"
  for _ in $(seq 80); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.025
  done
  local ms=$(((${EPOCHREALTIME/./} - ${break_at/./}) / 1000)) alive=0
  kill -0 "$program_pid" 2>/dev/null && alive=1
  if [[ -n $stopped_server ]]; then
    { kill -KILL "$stopped_server" && wait "$stopped_server"; } 2>/dev/null || true
    stopped_server=""
    xvfb_pid=""
  fi
  if ((alive)); then
    kill -KILL "$program_pid"
    fail "break $name: still running ${ms} ms after the break"
  fi
  local code=0
  wait "$program_pid" || code=$?
  program_pid=""
  ((ms <= 2000)) || fail "break $name: ended ${ms} ms after the break, beyond 2 s"
  [[ $code -eq 255 ]] || fail "break $name: exit code $code, expected 255 (see $dir/real.err)"
  [[ $(tail -c 3 "$dir/real.out" | od -An -tx1 | tr -d ' \n') == 5e430a ]] ||
    fail "break $name: the console does not end with ^C and a line end"
  ! grep -q '^X' "$dir/real.err" || fail "break $name: Xlib's own message (see $dir/real.err)"
  echo "run_window_test: break $name${wm:+ under $wm}: 255 after ${ms} ms: ok"
  if [[ -z $xvfb_pid ]]; then
    [[ -z $wm_pid ]] || { kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true; }
    start_display
  fi
}

interrupt() { kill -INT "$1"; }
terminate() { kill -TERM "$1"; }
hang_up() { kill -HUP "$1"; }
# The bound from the moment the request has gone to the server.
close_politely() {
  close_window "$2" || fail "could not ask the window to close"
  break_at=$EPOCHREALTIME
}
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
  break_at=$EPOCHREALTIME
  kill -TERM "$1"
}
kill_server() {
  kill "$xvfb_pid"
  xvfb_pid=""
}
# The server stops answering just as the break comes, so the teardown after
# "^C" waits on it; the server is killed only after the bound.
stop_server_at_break() {
  kill -STOP "$xvfb_pid"
  stopped_server=$xvfb_pid
  kill -INT "$1"
}
# The close request on its way, then the server stopped (the teardown waits on
# it, as when it went away under SDL's teardown) or ended.
stop_server_at_close() {
  close_politely "$@"
  sleep 0.02
  kill -STOP "$xvfb_pid"
  stopped_server=$xvfb_pid
}
kill_server_at_close() {
  close_politely "$@"
  kill_server
}

# Every way a break comes, as a table: name | the configuration's folder |
# keys that reach the screen | the action [| a signal ignored at start].
# The window closed in every screen and in fullscreen; Ctrl-C in the
# terminal, SIGTERM, the terminal closed, a signal ignored at start; the
# display lost every way: the window destroyed, the connection killed, the
# server stopped while the teardown needs it, the server ended at any
# moment (each leaving no display behind; the next case gets a new one).
# Under wine the window's close only, in every screen.
listing=$here/listing
with_password=$here/log_with_password
# BREAKS: "all", "fullscreen" (those the screen's size can change) or "smoke".
run_breaks() {
  local breaks=$1
  while IFS='|' read -r name config keys action ignored; do
    [[ -n $name ]] || continue
    if [[ ${#runner[@]} -gt 0 && $action != close_politely ]]; then continue; fi
    case $breaks in
      fullscreen) [[ $keys == *alt+Return* ]] || continue ;;
      smoke) [[ " close_menu interrupt kill_client kill_server " == *" $name "* ]] || continue ;;
    esac
    run_break "$name" "$config" "$keys" "$action" "$ignored"
  done <<CASES
close_gate|$with_password||close_politely
close_menu|$listing||close_politely
close_submenu|$listing|i|close_politely
close_box|$listing|Left i a|close_politely
close_question|$listing|F10|close_politely
close_fullscreen|$listing|alt+Return|close_politely
interrupt|$listing||interrupt
terminate|$listing|i|terminate
hang_up|$listing||hang_up
interrupt_ignored|$listing||interrupt_ignored|INT
destroy_window|$listing||destroy_window
kill_client|$listing|F10|kill_client
stop_server_at_break|$listing||stop_server_at_break
stop_server_at_close|$listing|alt+Return|stop_server_at_close
kill_server|$listing||kill_server
kill_server_in_fullscreen|$listing|alt+Return|kill_server
kill_server_at_close|$listing|i a|kill_server_at_close
CASES
}
case $part in
  all) run_breaks all ;;
  scaled) run_breaks fullscreen ;;
  smoke) run_breaks smoke ;;
esac
if [[ -n $break_wm ]]; then
  wm=$break_wm
  start_wm
  run_breaks all
fi
