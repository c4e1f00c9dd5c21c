#!/usr/bin/env bash
# Runs a cross-built program under wine, quietly, in the build tree's prefix
# unless WINEPREFIX names one. The first run makes the prefix (a few seconds);
# the lock keeps parallel tests from making it twice.
# usage: wine-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-$(dirname "$(realpath "$1")")/wine-prefix}
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  (
    flock 9
    [[ -f $WINEPREFIX/system.reg ]] || wineboot -i >/dev/null 2>&1
    wineserver -w
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
