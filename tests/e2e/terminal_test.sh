#!/usr/bin/env bash
# velmora2 in a tmux pane, its window on a virtual X server: Ctrl+C typed in
# the pane while the main menu waits shows "^C" once (the program's; the
# terminal's own echo of it is off meanwhile), the exit code is 255, and the
# pane's terminal settings afterwards equal those before the start. Then the
# launcher in the pane: when velmora2 ends with a code other than 0 or 255 it
# says why and where the data folder is, and waits for a key. Last, the X
# server ended under a waiting velmora2: the break path, the settings kept.
#
# usage: terminal_test.sh VELMORA2 VELMORA2_LAUNCH E2E_DIR WORK_DIR
set -euo pipefail

usage="usage: terminal_test.sh VELMORA2 VELMORA2_LAUNCH E2E_DIR WORK_DIR"
program=$(realpath "${1:?$usage}")
launcher=$(realpath "${2:?$usage}")
here=$(realpath "${3:?$usage}")
work=${4:?$usage}
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
readonly title="Velmora II"
readonly skip=77

fail() {
  echo "terminal_test: FAIL: $*" >&2
  exit 1
}

for tool in Xvfb xdotool tmux; do
  command -v "$tool" >/dev/null || { echo "terminal_test: $tool is missing, skipped" >&2; exit $skip; }
done

# shellcheck source=tests/e2e/virtual_display.sh
source "$(dirname "$0")/virtual_display.sh"
readonly socket="velmora-terminal-$$"
stop_all() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  stop_processes
}
trap stop_all EXIT
start_virtual_display 640x480x24 "$work" || fail "Xvfb did not start (see $work/xvfb.log)"

cp -r "$here/listing" "$work/run"
tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 30 -e "DISPLAY=$DISPLAY" \
  -e "SDL_VIDEODRIVER=x11" "bash --norc --noprofile"
tmux -L "$socket" send-keys -l "PS1='$ '"
tmux -L "$socket" send-keys Enter

# start_in_pane CASE: velmora2 started in the pane, the terminal's settings
# saved before and after it, its exit code kept; waits for its window.
start_in_pane() {
  rm -f "$work/code" "$work/before" "$work/after"
  local command="stty -a >'$work/before'; cd '$work/run'; '$program';"
  command+=" echo \"code=\$?\" >'$work/code'; stty -a >'$work/after'"
  tmux -L "$socket" send-keys -l "$command"
  tmux -L "$socket" send-keys Enter
  wait_for_window "$title" >/dev/null || fail "$1: no window"
  sleep 0.5
}

# ended: true once the command in the pane has ended, within 5 s.
ended() {
  for _ in $(seq 200); do
    [[ -s $work/after ]] && return 0
    sleep 0.025
  done
  return 1
}

start_in_pane "Ctrl+C"
tmux -L "$socket" send-keys C-c
ended || fail "velmora2 did not end on Ctrl+C"
tmux -L "$socket" capture-pane -p -S - >"$work/pane"

[[ $(cat "$work/code") == "code=255" ]] || fail "exit code $(cat "$work/code"), not 255"
carets=$(grep -o '\^C' "$work/pane" | wc -l)
[[ $carets -eq 1 ]] || fail "the pane shows \"^C\" $carets times (see $work/pane)"
diff -u "$work/before" "$work/after" >"$work/stty.diff" ||
  fail "the terminal settings changed (see $work/stty.diff)"
echo "terminal_test: Ctrl+C shows ^C once, exit code 255, stty -a unchanged: ok"

# pane_shows TEXT: up to 15 s (a loaded machine) until the pane, wrapped
# lines joined, shows it.
pane_shows() {
  for _ in $(seq 600); do
    tmux -L "$socket" capture-pane -p -J -S - | grep -qF "$1" && return 0
    sleep 0.025
  done
  return 1
}

# Code 1: the data folder lacks velmora2.cfg; code 2: no display.
for case in "1 velmora2.cfg is missing" "2 no display could be opened"; do
  read -r code reason <<<"$case"
  home=$work/home-$code
  data_dir=$home/.local/share/velmora2
  mkdir -p "$data_dir/ZAZNAMY"
  no_display=""
  if [[ $code == 2 ]]; then
    cp "$here/listing/velmora2.cfg" "$data_dir/"
    no_display="-u DISPLAY -u WAYLAND_DISPLAY"
  fi
  rm -f "$work/code" "$work/before" "$work/after"
  command="stty -a >'$work/before'; env $no_display HOME='$home' LC_ALL=C.UTF-8 LANGUAGE="
  command+=" '$launcher'; echo \"code=\$?\" >'$work/code'; stty -a >'$work/after'"
  tmux -L "$socket" send-keys -l "$command"
  tmux -L "$socket" send-keys Enter
  pane_shows "Velmora II ended with code $code ($reason). Data folder: $data_dir. Press a key to close." ||
    fail "launcher, code $code: no line saying so (see $work/pane-$code)"
  sleep 0.3
  [[ ! -e $work/code ]] || fail "launcher, code $code: ended without waiting for a key"
  tmux -L "$socket" send-keys x
  for _ in $(seq 600); do
    [[ -s $work/after ]] && break
    sleep 0.025
  done
  tmux -L "$socket" capture-pane -p -J -S - >"$work/pane-$code"
  [[ -s $work/after ]] || fail "launcher, code $code: a key did not end it"
  [[ $(cat "$work/code") == "code=$code" ]] || fail "launcher: $(cat "$work/code"), not $code"
  diff -u "$work/before" "$work/after" >"$work/stty-$code.diff" ||
    fail "launcher, code $code: the terminal settings changed (see $work/stty-$code.diff)"
  echo "terminal_test: the launcher after code $code says why, waits for a key: ok"
done

# The X server ended while velmora2 waits in the pane: the break path too, and
# the terminal as it was (last: the display is gone afterwards).
carets_before=$(tmux -L "$socket" capture-pane -p -S - | grep -o '\^C' | wc -l)
start_in_pane "server ended"
kill "$xvfb_pid"
xvfb_pid=""
ended_ok=0
ended && ended_ok=1
tmux -L "$socket" capture-pane -p -S - >"$work/pane-server"
((ended_ok)) || fail "velmora2 did not end when the X server did"
[[ $(cat "$work/code") == "code=255" ]] || fail "server ended: $(cat "$work/code"), not 255"
carets=$(grep -o '\^C' "$work/pane-server" | wc -l)
[[ $carets -eq $((carets_before + 1)) ]] ||
  fail "server ended: no \"^C\" of its own (see $work/pane-server)"
diff -u "$work/before" "$work/after" >"$work/stty-server.diff" ||
  fail "server ended: the terminal settings changed (see $work/stty-server.diff)"
echo "terminal_test: the X server ended: ^C, exit code 255, stty -a unchanged: ok"
