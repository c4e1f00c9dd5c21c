#!/usr/bin/env bash
# velmora2 in a tmux pane, its window on a virtual X server: Ctrl+C typed in
# the pane while the main menu waits shows "^C" once (the program's; the
# terminal's own echo of it is off meanwhile), the exit code is 255, and the
# pane's terminal settings afterwards equal those before the start. Then the
# launcher in the pane: when velmora2 ends with a code other than 0 or 255 it
# says why and where the data folder is, and waits for a key; its first
# start (a whole data folder or none, an existing one untouched) and every
# error shown where the user is. Last, the X server ended under a waiting
# velmora2: the break path, the settings kept.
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
# The server's socket in the work folder, not in /tmp/tmux-UID, which would stay.
readonly socket=$work/tmux.sock
stop_all() {
  tmux -S "$socket" kill-server 2>/dev/null || true
  stop_processes
}
trap stop_all EXIT
start_virtual_display 640x480x24 "$work" || fail "Xvfb did not start (see $work/xvfb.log)"

cp -r "$here/listing" "$work/run"
tmux -S "$socket" -f /dev/null new-session -d -x 100 -y 30 -e "DISPLAY=$DISPLAY" \
  -e "SDL_VIDEODRIVER=x11" "bash --norc --noprofile"
tmux -S "$socket" send-keys -l "PS1='$ '"
tmux -S "$socket" send-keys Enter

# start_in_pane CASE: velmora2 started in the pane, the terminal's settings
# saved before and after it, its exit code kept; waits for its window.
start_in_pane() {
  rm -f "$work/code" "$work/before" "$work/after"
  local command="stty -a >'$work/before'; cd '$work/run'; '$program';"
  command+=" echo \"code=\$?\" >'$work/code'; stty -a >'$work/after'"
  tmux -S "$socket" send-keys -l "$command"
  tmux -S "$socket" send-keys Enter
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
tmux -S "$socket" send-keys C-c
ended || fail "velmora2 did not end on Ctrl+C"
tmux -S "$socket" capture-pane -p -S - >"$work/pane"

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
    tmux -S "$socket" capture-pane -p -J -S - | grep -qF "$1" && return 0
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
  tmux -S "$socket" send-keys -l "$command"
  tmux -S "$socket" send-keys Enter
  pane_shows "Velmora II ended with code $code ($reason). Data folder: $data_dir. Press a key to close." ||
    fail "launcher, code $code: no line saying so (see $work/pane-$code)"
  sleep 0.3
  [[ ! -e $work/code ]] || fail "launcher, code $code: ended without waiting for a key"
  tmux -S "$socket" send-keys x
  for _ in $(seq 600); do
    [[ -s $work/after ]] && break
    sleep 0.025
  done
  tmux -S "$socket" capture-pane -p -J -S - >"$work/pane-$code"
  [[ -s $work/after ]] || fail "launcher, code $code: a key did not end it"
  [[ $(cat "$work/code") == "code=$code" ]] || fail "launcher: $(cat "$work/code"), not $code"
  diff -u "$work/before" "$work/after" >"$work/stty-$code.diff" ||
    fail "launcher, code $code: the terminal settings changed (see $work/stty-$code.diff)"
  echo "terminal_test: the launcher after code $code says why, waits for a key: ok"
done

# --- The launcher's first start and its errors, with no display (velmora2
# then ends with 2 after the data folder is made), from a test prefix: its
# programs and demo configuration beside it as installed.
prefix=$work/prefix
mkdir -p "$prefix/bin" "$prefix/share/velmora2"
cp "$launcher" "$prefix/bin/velmora2-launch"
ln -s "$program" "$prefix/bin/velmora2"
cp "$here/listing/velmora2.cfg" "$prefix/share/velmora2/velmora2.cfg"
account_home=$(getent passwd "$(id -u)" | cut -d: -f6)
can_mount=0
unshare -m true 2>/dev/null && can_mount=1

# in_pane COMMAND: a fresh screen in the pane, then COMMAND, its exit code
# kept in $work/code.
in_pane() {
  rm -f "$work/code"
  tmux -S "$socket" send-keys -l "clear; tmux -S '$socket' clear-history"
  tmux -S "$socket" send-keys Enter
  sleep 0.2
  tmux -S "$socket" send-keys -l "$1; echo \"code=\$?\" >'$work/code'"
  tmux -S "$socket" send-keys Enter
}

# command_ended: true once the command in the pane has ended, within 15 s.
command_ended() {
  for _ in $(seq 600); do
    [[ -s $work/code ]] && return 0
    sleep 0.025
  done
  return 1
}

# complete_data_folder DATA_HOME: the data folder there is whole, and
# nothing else was left beside it.
complete_data_folder() {
  local dir=$1/velmora2
  cmp -s "$dir/velmora2.cfg" "$prefix/share/velmora2/velmora2.cfg" &&
    [[ $(stat -c %a "$dir/velmora2.cfg") == 600 ]] &&
    [[ -d $dir/ZAZNAMY && -z $(ls -A "$dir/ZAZNAMY") ]] &&
    [[ $(ls -A "$1") == velmora2 ]]
}

# A data folder of the user's own, and what it holds.
existing_home=$work/launch-existing
mkdir -p "$existing_home/.local/share/velmora2/ZAZNAMY"
printf '\r\nFALSE\r\n' >"$existing_home/.local/share/velmora2/velmora2.cfg"
: >"$existing_home/.local/share/velmora2/ZAZNAMY/ZAZNAM.TXT"
touch -d '2020-01-02 03:04:05' "$existing_home/.local/share/velmora2"/{,ZAZNAMY,velmora2.cfg}
folder_state() { find "$1" -printf '%p %y %m %s %T@\n' | sort; }
# shellcheck disable=SC2034 # read by the case's check
existing_before=$(folder_state "$existing_home/.local/share")
account_stand_in=$work/launch-account
mkdir -p "$account_stand_in" "$work"/launch-{first,full,read-only}

# Each case: name | what its mount namespace sets up first ("" for none) |
# the launcher's environment | exit code | whether it waits for a key |
# the line it shows | what must hold afterwards.
# Started with VELMORA2_LAUNCH_OPENED, the launcher runs in the terminal it
# opened itself. The full and read-only file systems live in the case's own
# mount namespace; what is left there is listed in $work/left-*.
no_display_line="Velmora II ended with code 2 (no display could be opened). Data folder:"
full_mount="mount -t tmpfs -o size=64k,nr_inodes=3 tmpfs '$work/launch-full'"
cannot_make="velmora2-launch: cannot make the data folder"
while IFS='|' read -r name setup environment code waits line check; do
  [[ -n $name ]] || continue
  if [[ -n $setup ]] && ((!can_mount)); then
    echo "terminal_test: launcher, $name: no mount namespace here, skipped"
    continue
  fi
  cat >"$work/case.sh" <<CASE
${setup:-:} || exit 99
env -u DISPLAY -u WAYLAND_DISPLAY $environment LC_ALL=C.UTF-8 LANGUAGE= '$prefix/bin/velmora2-launch'
code=\$?
ls -A '$work/launch-full' >'$work/left-full'
ls -A '$work/launch-read-only' >'$work/left-read-only'
exit \$code
CASE
  if [[ -n $setup ]]; then in_pane "unshare -m sh '$work/case.sh'"; else in_pane "sh '$work/case.sh'"; fi
  pane_shows "$line" || fail "launcher, $name: no line \"$line\" (see $work/pane-launch)"
  if [[ $waits == yes ]]; then
    pane_shows "Press a key to close." || fail "launcher, $name: it does not ask for a key"
    sleep 0.3
    [[ ! -e $work/code ]] || fail "launcher, $name: ended without waiting for a key"
    tmux -S "$socket" send-keys x
  fi
  command_ended || fail "launcher, $name: did not end"
  tmux -S "$socket" capture-pane -p -J -S - >"$work/pane-launch"
  [[ $(cat "$work/code") == "code=$code" ]] || fail "launcher, $name: $(cat "$work/code"), not $code"
  eval "$check" || fail "launcher, $name: afterwards not $check (see $work)"
  echo "terminal_test: launcher, $name: ok"
done <<CASES
first start||HOME='$work/launch-first'|2|yes|$no_display_line $work/launch-first/.local/share/velmora2.|complete_data_folder '$work/launch-first/.local/share'
an existing data folder||HOME='$existing_home'|2|yes|$no_display_line $existing_home/.local/share/velmora2.|[[ \$(folder_state '$existing_home/.local/share') == "\$existing_before" ]]
a full file system, terminal opened for it|$full_mount|HOME='$work' XDG_DATA_HOME='$work/launch-full' VELMORA2_LAUNCH_OPENED=1|1|yes|$cannot_make $work/launch-full/velmora2|[[ ! -s '$work/left-full' ]]
a full file system, from a shell|$full_mount|HOME='$work' XDG_DATA_HOME='$work/launch-full'|1|no|$cannot_make $work/launch-full/velmora2|[[ ! -s '$work/left-full' ]]
a read-only file system|mount -t tmpfs -o ro tmpfs '$work/launch-read-only'|HOME='$work' XDG_DATA_HOME='$work/launch-read-only' VELMORA2_LAUNCH_OPENED=1|1|yes|$cannot_make $work/launch-read-only/velmora2|[[ ! -s '$work/left-read-only' ]]
HOME unset|mount --bind '$account_stand_in' '$account_home'|-u HOME -u XDG_DATA_HOME|2|yes|velmora2-launch: HOME is not set; using the home folder of the account, $account_home|complete_data_folder '$account_stand_in/.local/share'
CASES

# Interrupted while it copies (the demo configuration is a FIFO that nothing
# writes): by Ctrl+C, or by the terminal closing (SIGHUP to the pane's
# foreground job). Nothing is left in the data home.
slow_prefix=$work/slow-prefix
mkdir -p "$slow_prefix/bin" "$slow_prefix/share/velmora2"
cp "$launcher" "$slow_prefix/bin/velmora2-launch"
mkfifo "$slow_prefix/share/velmora2/velmora2.cfg"
# foreground_job PID: the process group that has the terminal of process PID.
foreground_job() { ps -o tpgid= -p "$1" | tr -d ' '; }
for case in "Ctrl+C 130" "SIGHUP 129"; do
  read -r how code <<<"$case"
  home=$work/launch-interrupted-$code
  mkdir -p "$home"
  in_pane "env -u DISPLAY HOME='$home' '$slow_prefix/bin/velmora2-launch'"
  for _ in $(seq 600); do
    compgen -G "$home/.local/share/.velmora2-new.*/ZAZNAMY" >/dev/null && break
    sleep 0.025
  done
  sleep 0.2
  pane_shell=$(tmux -S "$socket" display -p '#{pane_pid}')
  if [[ $how == Ctrl+C ]]; then
    tmux -S "$socket" send-keys C-c
  else
    kill -HUP -- "-$(foreground_job "$pane_shell")"
  fi
  # Ended once the pane's shell has the terminal again (a job killed by the
  # signal would end the shell's command line before it wrote the code).
  for _ in $(seq 600); do
    [[ $(foreground_job "$pane_shell") == "$pane_shell" ]] && break
    sleep 0.025
  done
  [[ $(foreground_job "$pane_shell") == "$pane_shell" ]] || fail "launcher, $how while copying: did not end"
  [[ -z $(ls -A "$home/.local/share") ]] ||
    fail "launcher, $how while copying left $(ls -A "$home/.local/share")"
  command_ended || fail "launcher, $how while copying: killed by it, not ended"
  [[ $(cat "$work/code") == "code=$code" ]] || fail "launcher, $how: $(cat "$work/code"), not $code"
  echo "terminal_test: launcher, $how while copying: nothing left: ok"
done

# Neither a terminal nor a display: no terminal is tried, the line goes to
# standard error, the desktop's notifications and the system log (stand-ins
# that keep what they are given).
stand_ins=$work/stand-ins
mkdir -p "$stand_ins"
for tool in notify-send logger x-terminal-emulator xterm; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$tool" "$work/told" >"$stand_ins/$tool"
  chmod +x "$stand_ins/$tool"
done
code=0
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$stand_ins:$PATH" HOME="$work/launch-nowhere" LC_ALL=C.UTF-8 \
  LANGUAGE= "$prefix/bin/velmora2-launch" </dev/null >"$work/nowhere.out" 2>"$work/nowhere.err" ||
  code=$?
nowhere="velmora2-launch: there is neither a terminal nor a display to run Velmora II on"
[[ $code -eq 2 ]] || fail "launcher with no terminal or display: $code, not 2"
[[ $(cat "$work/nowhere.err") == "$nowhere" ]] || fail "no terminal or display: $(cat "$work/nowhere.err")"
[[ $(cat "$work/told") == "notify-send Velmora II $nowhere"$'\n'"logger -t velmora2-launch -- $nowhere" ]] ||
  fail "no terminal or display: told $(cat "$work/told")"
[[ ! -e $work/launch-nowhere ]] || fail "no terminal or display: a data folder was made"
echo "terminal_test: launcher with neither a terminal nor a display says so: ok"

# The X server ended while velmora2 waits in the pane: the break path too, and
# the terminal as it was (last: the display is gone afterwards).
carets_before=$(tmux -S "$socket" capture-pane -p -S - | { grep -o '\^C' || true; } | wc -l)
start_in_pane "server ended"
kill "$xvfb_pid"
xvfb_pid=""
ended_ok=0
ended && ended_ok=1
tmux -S "$socket" capture-pane -p -S - >"$work/pane-server"
((ended_ok)) || fail "velmora2 did not end when the X server did"
[[ $(cat "$work/code") == "code=255" ]] || fail "server ended: $(cat "$work/code"), not 255"
carets=$(grep -o '\^C' "$work/pane-server" | wc -l)
[[ $carets -eq $((carets_before + 1)) ]] ||
  fail "server ended: no \"^C\" of its own (see $work/pane-server)"
diff -u "$work/before" "$work/after" >"$work/stty-server.diff" ||
  fail "server ended: the terminal settings changed (see $work/stty-server.diff)"
echo "terminal_test: the X server ended: ^C, exit code 255, stty -a unchanged: ok"
