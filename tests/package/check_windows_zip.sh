#!/usr/bin/env bash
# The Windows download as a user unpacks it: the three programs, the README
# and the demo folder, and programs that import only DLLs every Windows has
# (a MinGW runtime or zlib DLL would be missing on the user's machine).
#
# usage: check_windows_zip.sh ZIP OBJDUMP
set -euo pipefail

usage="usage: check_windows_zip.sh ZIP OBJDUMP"
zip=$(realpath -m "${1:?$usage}")
objdump=${2:?$usage}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
  echo "check_windows_zip: FAIL: $*" >&2
  status=1
}

[[ -f $zip ]] || { echo "check_windows_zip: FAIL: no $zip (make windows builds it)" >&2; exit 1; }
(cd "$work" && cmake -E tar xf "$zip")
readonly programs=(velmora2.exe velmora2-config.exe velmora2-replay.exe)
for file in "${programs[@]}" README.txt demo/velmora2.cfg; do
  [[ -s $work/velmora2/$file ]] || fail "velmora2/$file is missing"
done
[[ -n $(find "$work/velmora2/demo/ZAZNAMY" -type f -print -quit) ]] || fail "no demo records"

# The system's own DLLs, in lower case.
readonly system_dlls=" kernel32.dll user32.dll gdi32.dll msvcrt.dll advapi32.dll shell32.dll ole32.dll "
for program in "${programs[@]}"; do
  [[ -f $work/velmora2/$program ]] || continue
  imports=$("$objdump" -p "$work/velmora2/$program" | sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]')
  [[ -n $imports ]] || fail "$program: no imports found"
  for dll in $imports; do
    [[ $system_dlls == *" $dll "* ]] || fail "$program imports $dll"
  done
  echo "check_windows_zip: $program imports ${imports//$'\n'/ }"
done
exit "$status"
