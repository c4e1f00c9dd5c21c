#!/usr/bin/env bash
# The installer under wine in Xvfb, as a user without administrator rights
# meets it: msiexec /i ... /qn puts the programs and the demo into the
# user's programs folder and a "Velmora II" entry into the Start menu, whose
# target is velmora2-launch.exe and whose working folder is Documents. The
# entry's first start makes Documents\Velmora II from the demo and shows the
# demo's first screen (the replay's, clock masked); a second start keeps a
# changed velmora2.cfg and shows its screen; msiexec /x ... /qn removes
# everything it installed and leaves the data folder. The prefix's Documents
# folder is pointed at the work directory for the run and pointed back.
#
# usage: wine_installer_test.sh MSI VELMORA2_REPLAY.exe SHORTCUT_INFO.exe WORK_DIR RUNNER
set -euo pipefail

usage="usage: wine_installer_test.sh MSI VELMORA2_REPLAY.exe SHORTCUT_INFO.exe WORK_DIR RUNNER"
msi=$(realpath "${1:?$usage}")
replay=$(realpath "${2:?$usage}")
shortcut_info=$(realpath "${3:?$usage}")
readonly work=${4:?$usage}
runner=$(realpath "${5:?$usage}")
export WINEPREFIX=${WINEPREFIX:-$(dirname "$replay")/wine-prefix}
readonly skip=77
fail() {
  echo "wine_installer_test: FAIL: $*" >&2
  exit 1
}

# shellcheck source=tests/e2e/virtual_display.sh
source "$(dirname "$0")/virtual_display.sh"
require_tools "wine_installer_test (skipped)" "$skip" Xvfb xdotool xwd convert compare wine
wineserver -w || true
rm -rf "$work"
mkdir -p "$work/documents" "$work/replay"

readonly shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
set_documents() { "$runner" reg add "$shell_folders" /v Personal /t REG_EXPAND_SZ /d "$1" /f >/dev/null; }
dos() { "$runner" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
unix() { "$runner" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
msi_dos=""
restore() {
  [[ -z $msi_dos ]] || "$runner" msiexec /x "$msi_dos" /qn >/dev/null 2>&1 || true
  set_documents '%USERPROFILE%\Documents' || true
  stop_processes
}
trap restore EXIT
# Wine's first process fixes its display: the display comes first.
start_virtual_display 1280x1024x24 "$work" || fail "Xvfb did not start (see $work/xvfb.log)"
msi_dos=$(dos "$msi")
set_documents "$(dos "$work/documents")"
readonly data="$work/documents/Velmora II"

"$runner" msiexec /i "$msi_dos" /qn >"$work/install.log" 2>&1 || fail "msiexec /i failed"
local_app_data=$(unix "$("$runner" cmd /c echo '%LOCALAPPDATA%' 2>/dev/null | tr -d '\r')")
start_menu=$(unix "$("$runner" cmd /c echo '%APPDATA%' 2>/dev/null | tr -d '\r')")"/Microsoft/Windows/Start Menu/Programs"
readonly installed="$local_app_data/Programs/Velmora II"
for file in velmora2.exe velmora2-launch.exe velmora2-config.exe velmora2-replay.exe README.txt \
  LICENSE.txt demo/velmora2.cfg demo/ZAZNAMY/ADRESAR.TXT; do
  [[ -s $installed/$file ]] || fail "$file was not installed into $installed"
done
readonly entry="$start_menu/Velmora II.lnk"
[[ -f $entry ]] || fail "no Start menu entry \"Velmora II\""
mapfile -t shortcut < <("$runner" "$shortcut_info" "$(dos "$entry")" | tr -d '\r')
[[ ${shortcut[0]-} == "$(dos "$installed/velmora2-launch.exe")" ]] ||
  fail "the entry starts \"${shortcut[0]-}\", not the installed launcher"
[[ $(unix "${shortcut[1]-}") -ef $work/documents ]] ||
  fail "the entry's working folder is \"${shortcut[1]-}\", not Documents"

# start NAME: the entry's program in its working folder, a screenshot of
# the window once it shows, then F10 and A; the exit code must be 0.
start() {
  local start_time window WIDTH=0 HEIGHT=0 code=0
  start_time=$(date '+%Y-%m-%d %H:%M:%S')
  (cd "$work/documents" && exec "$runner" "$installed/velmora2-launch.exe") \
    >"$work/$1.out" 2>"$work/$1.err" &
  program_pid=$!
  window=$(wait_for_window "Velmora II") || fail "$1: no window (see $work/$1.err)"
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$window")"
  scale=$((WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480))
  xwd -id "$window" -silent >"$work/$1.xwd" || fail "$1: no screenshot"
  convert "xwd:$work/$1.xwd" "$work/$1.png"
  xdotool key --delay 40 F10 a
  wait "$program_pid" || code=$?
  program_pid=""
  [[ $code -eq 0 ]] || fail "$1 ended with $code (see $work/$1.err)"
  # The replay in a copy: the data folder itself must stay as the program left it.
  rm -rf "$work/replay-dir"
  cp -r "$data" "$work/replay-dir"
  "$runner" "$replay" --dir "$work/replay-dir" --start "$start_time" --out "$work/replay" \
    --build-texts "shot:$1" F10 a >/dev/null 2>&1 || fail "$1: the replay failed"
  masked_png "$work/$1.png" "$work/$1-masked.png" "$scale"
  masked_png "$work/replay/$1.png" "$work/replay/$1-masked.png" "$scale" "$((scale * 100))%"
  local differing
  differing=$(compare -metric AE "$work/$1-masked.png" "$work/replay/$1-masked.png" \
    "$work/$1-diff.png" 2>&1 || true)
  [[ $differing == 0 ]] || fail "$1's screen differs from the replay's in $differing pixels"
}

start first
[[ -d $data ]] || fail "the first start made no data folder"
cmp -s "$data/velmora2.cfg" "$installed/demo/velmora2.cfg" || fail "the data folder's cfg is not the demo's"
diff -r "$data/ZAZNAMY" "$installed/demo/ZAZNAMY" >/dev/null || fail "the data folder's records are not the demo's"
[[ -z $(find "$work/documents" -maxdepth 1 -name 'Velmora II.*') ]] || fail "a temporary folder was left"

# A changed configuration (the log off: the listing instead) and a file of
# the user's own stay as they are.
printf '\r\nFALSE\r\n' >"$data/velmora2.cfg"
echo "mine" >"$data/ZAZNAMY/MOJE.TXT"
cp "$data/velmora2.cfg" "$work/changed.cfg"
start second
cmp -s "$data/velmora2.cfg" "$work/changed.cfg" || fail "the second start changed velmora2.cfg"
[[ $(cat "$data/ZAZNAMY/MOJE.TXT") == mine ]] || fail "the second start touched the user's records"
cmp -s "$work/first.png" "$work/second.png" && fail "the second start showed the demo's screen again"

"$runner" msiexec /x "$msi_dos" /qn >"$work/uninstall.log" 2>&1 || fail "msiexec /x failed"
[[ ! -e $installed ]] || fail "uninstalling left $(cd "$installed" && find . | tr '\n' ' ')"
[[ ! -e $entry ]] || fail "uninstalling left the Start menu entry"
cmp -s "$data/velmora2.cfg" "$work/changed.cfg" || fail "uninstalling changed velmora2.cfg"
[[ -f $data/ZAZNAMY/MOJE.TXT ]] || fail "uninstalling removed the user's records"
echo "wine_installer_test: install, the entry, first start (x$scale), second start, uninstall: ok"
