#!/usr/bin/env bash
# A session recorded in the real window, then replayed: the window's
# recording (Ctrl+Alt+R) of a session with the password, the menus, a box and
# the exit question, with Print Screen at its steps, must replay through
# velmora2-replay (the password from standard input) to frames equal to every
# screenshot, the clock included. Along the way Ctrl+Shift+C and Ctrl+Insert
# put the screen's text on the clipboard, read back as the replay's text of
# the same step (the clock left out: a copy is no step of the script),
# and every command says so in the title.
#
# Natively the pictures folder is that of a temporary HOME and the clipboard
# is read with xclip. With RUNNER (wine-run.sh) both programs run under wine,
# the prefix's Pictures folder is pointed at the work directory for the run
# (and back afterwards), and CLIPBOARD_TEXT.exe reads the Windows clipboard,
# whose lines must end in CR LF.
#
# usage: session_recording_test.sh VELMORA2 VELMORA2_REPLAY E2E_DIR WORK_DIR
#                                  [RUNNER CLIPBOARD_TEXT.exe]
set -euo pipefail

usage="usage: session_recording_test.sh VELMORA2 VELMORA2_REPLAY E2E_DIR WORK_DIR [RUNNER CLIPBOARD_TEXT.exe]"
program=$(realpath "${1:?$usage}")
replay=$(realpath "${2:?$usage}")
readonly here=${3:?$usage}
work=${4:?$usage}
readonly title="Velmora II"
readonly password=Heslo1
readonly skip=77
fail() {
  echo "session_recording_test: FAIL: $*" >&2
  exit 1
}

# shellcheck source=tests/e2e/virtual_display.sh
source "$(dirname "$0")/virtual_display.sh"
runner=()
if [[ -n ${5:-} ]]; then
  runner=("$(realpath "$5")")
  clipboard_reader=$(realpath "${6:?$usage}")
  export WINEPREFIX=${WINEPREFIX:-$(dirname "$program")/wine-prefix}
  require_tools "session_recording_test (skipped)" "$skip" Xvfb xdotool convert compare wine
  wineserver -w || true
else
  require_tools "session_recording_test (skipped)" "$skip" Xvfb xdotool xclip convert compare
fi
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")

readonly shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
set_pictures() { "${runner[@]}" reg add "$shell_folders" /v "My Pictures" /t REG_EXPAND_SZ /d "$1" /f >/dev/null; }
restore() {
  if [[ ${#runner[@]} -gt 0 ]]; then set_pictures '%USERPROFILE%\Pictures' || true; fi
  stop_processes
}
trap restore EXIT

start_virtual_display 640x480x24 "$work" || fail "Xvfb did not start (see $work/xvfb.log)"
if [[ ${#runner[@]} -gt 0 ]]; then
  # The system knows a folder only while it is there.
  mkdir -p "$work/pictures"
  set_pictures "Z:${work//\//\\}\\pictures"
  shots_dir="$work/pictures/$title"
  read_clipboard() { "${runner[@]}" "$clipboard_reader"; }
else
  # No user-dirs.dirs: the pictures folder is ~/Pictures.
  export HOME=$work/home
  unset XDG_CONFIG_HOME
  mkdir -p "$HOME"
  shots_dir="$HOME/Pictures/$title"
  read_clipboard() { timeout 5 xclip -o -selection clipboard -target UTF8_STRING; }
fi

cp -r "$here/log_with_password/." "$work/run"
(cd "$work/run" && exec "${runner[@]}" "$program") >"$work/real.out" 2>"$work/real.err" &
program_pid=$!
window=$(wait_for_window "$title") || fail "no window named \"$title\" (see $work/real.err)"

title_is() {
  local shown
  for _ in $(seq 100); do
    shown=$(xdotool getwindowname "$window")
    [[ $shown == "$1" ]] && return 0
    sleep 0.02
  done
  fail "the title is \"$shown\", not \"$1\""
}

# Away from a second's turn: a shot the program took as the clock turned
# might show either second, and so might the replay.
mid_second() {
  until (( 10#$(date +%N) / 1000000 >= 150 && 10#$(date +%N) / 1000000 < 600 )); do sleep 0.02; done
}

shots=0
shot() {
  mid_second
  xdotool key Print
  shots=$((shots + 1))
  for _ in $(seq 100); do
    [[ $(compgen -G "$shots_dir/velmora2-*.png" | wc -l) -eq $shots ]] && break
    sleep 0.02
  done
  [[ $(compgen -G "$shots_dir/velmora2-*.png" | wc -l) -eq $shots ]] ||
    fail "Print Screen saved no screenshot $shots (see $work/real.err)"
}

# copy CHORD NAME: the clipboard after CHORD, beside the replay's text at the
# next shot.
copy() {
  xdotool key "$1"
  title_is "$title - text obrazovky zkopirovan"
  read_clipboard >"$work/$2.copied" || fail "$1: nothing on the clipboard"
  copies+=("$2")
}
copies=()

xdotool key ctrl+alt+r
title_is "$title - Zaznam…"
xdotool type --delay 60 "$password"
xdotool key Return
sleep 3
shot
xdotool key i Down
sleep 0.3
copy ctrl+shift+c submenu
shot
xdotool key Return
sleep 0.3
shot
xdotool key Escape Escape F10
sleep 0.3
copy ctrl+Insert question
shot
xdotool key n
sleep 0.3
xdotool key ctrl+alt+r
sleep 0.3
notice=$(xdotool getwindowname "$window")
[[ $notice =~ ^"$title - zaznam ulozen: "(velmora2-session-[0-9]{4}(-[0-9]{2}){5}\.txt)$ ]] ||
  fail "the title says \"$notice\" after the recording"
recorded=$shots_dir/${BASH_REMATCH[1]}
sleep 2.2
[[ $(xdotool getwindowname "$window") == "$title" ]] || fail "the title did not come back"
xdotool key --delay 60 F10 a
code=0
wait "$program_pid" || code=$?
program_pid=""
[[ $code -eq 0 ]] || fail "velmora2 ended with $code (see $work/real.err)"

[[ -f $recorded ]] || fail "no recording $recorded"
if [[ ${#runner[@]} -eq 0 ]]; then
  [[ $(stat -c %a "$recorded") == 600 ]] || fail "the recording is not private"
fi
! grep -q "$password" "$recorded" || fail "the password is in the recording"
[[ $(grep -cE '(^| )secret$' "$recorded") -eq ${#password} ]] ||
  fail "the recording has not ${#password} secret keys"
[[ $(grep -cE '(^| )shot:' "$recorded") -eq $shots ]] || fail "the recording has not $shots shots"

# The text at every shot too: the copies' steps.
sed -E 's/(^| )shot:(.*)$/&\ntext:\2/' "$recorded" >"$work/replayed.txt"
code=0
"${runner[@]}" "$replay" --dir "$work/run" --out "$work/replay" --build-texts \
  --script "$work/replayed.txt" \
  --password-stdin <<<"$password" >"$work/replay.out" 2>"$work/replay.err" || code=$?
# The script ends while the program still runs.
[[ $code -eq 65 ]] || fail "the replay ended with $code, not 65 (see $work/replay.err)"

for saved in "$shots_dir"/velmora2-*.png; do
  name=$(basename "$saved" .png)
  [[ -f $work/replay/$name.png ]] || fail "the replay has no shot $name"
  differing=$(compare -metric AE "$saved" "$work/replay/$name.png" "$work/$name-diff.png" 2>&1 || true)
  [[ $differing == 0 ]] || fail "$name differs from the replay's frame in $differing pixels"
done

# The copies came right before the shots 2 and 4.
shot_texts=()
while read -r name; do shot_texts+=("$work/replay/$name.txt"); done < <(grep -oE 'shot:.+$' "$recorded" | cut -d: -f2)
# The clock shows again only at its next second after a screen is drawn.
# The glyph as alternatives, not a bracket expression: outside a UTF-8 locale
# sed reads a bracket's characters as single bytes, and the clock went unmasked.
mask_clock() { sed -E 's/ +(█|▓|▒|░)  [0-9]{2}:[0-9]{2}:[0-9]{2}$//'; }
for locale in C C.UTF-8; do
  [[ $(LC_ALL=$locale mask_clock <<<"Soubor   ▒  23:59:07") == Soubor ]] ||
    fail "the clock's mask does not take the clock away under LC_ALL=$locale"
done
for index in 0 1; do
  copied=$work/${copies[$index]}.copied
  expected=${shot_texts[$((index * 2 + 1))]}
  if [[ ${#runner[@]} -gt 0 ]]; then
    [[ $(grep -c $'\r$' "$copied") -eq $(wc -l <"$expected") ]] ||
      fail "${copies[$index]}: the clipboard's lines do not end in CR LF"
    tr -d '\r' <"$copied" >"$copied.lf"
    copied=$copied.lf
  fi
  cmp -s <(mask_clock <"$copied") <(mask_clock <"$expected") ||
    fail "${copies[$index]}: the clipboard differs from the replay's text: $(diff "$copied" "$expected" | head -5)"
done
grep -q "O programu" "$work/submenu.copied" || fail "the submenu's text was not copied"
grep -q "Opravdu ukoncit?" "$work/question.copied" || fail "the question's text was not copied"
echo "session_recording_test: $shots shots of a recorded session equal its replay's frames," \
  "two copies its text: ok"
