#!/usr/bin/env bash
# The Windows download as a user unpacks it: one folder "Velmora II" with the
# three programs beside the demo's velmora2.cfg and ZAZNAMY, the README and
# the licence with CR LF line ends and no other line end, and programs that import only DLLs every Windows has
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
readonly top="$work/Velmora II"
entries=$(cd "$work" && find . -mindepth 1 -maxdepth 1 -printf '%f|')
[[ $entries == "Velmora II|" ]] || fail "the zip's top holds \"$entries\", not one folder"
readonly programs=(velmora2.exe velmora2-config.exe velmora2-replay.exe)
for file in "${programs[@]}" README.txt LICENSE.txt velmora2.cfg; do
  [[ -s $top/$file ]] || fail "Velmora II/$file is missing"
done
[[ -n $(find "$top/ZAZNAMY" -type f -print -quit) ]] || fail "no demo records beside the program"
for text in README.txt LICENSE.txt; do
  [[ -f $top/$text ]] || continue
  # Every line ends in CR LF; the text is ASCII (UTF-8 without a BOM).
  ! grep -q $'[^\r]$' "$top/$text" || fail "$text has a line without CR LF"
  ! LC_ALL=C grep -q '[^[:print:][:space:]]' "$top/$text" || fail "$text is not plain ASCII"
done
for words in CESKY "Permission is hereby granted"; do
  grep -q "$words" "$top/LICENSE.txt" || fail "LICENSE.txt lacks \"$words\""
done

# The system's own DLLs, in lower case.
readonly system_dlls=" kernel32.dll user32.dll gdi32.dll msvcrt.dll advapi32.dll shell32.dll ole32.dll "
for program in "${programs[@]}"; do
  [[ -f $top/$program ]] || continue
  imports=$("$objdump" -p "$top/$program" | sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]')
  [[ -n $imports ]] || fail "$program: no imports found"
  for dll in $imports; do
    [[ $system_dlls == *" $dll "* ]] || fail "$program imports $dll"
  done
  echo "check_windows_zip: $program imports ${imports//$'\n'/ }"
done
exit "$status"
