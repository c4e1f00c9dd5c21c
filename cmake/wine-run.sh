#!/usr/bin/env bash
# Runs a cross-built program under wine, quietly, in the build tree's prefix
# unless one is given (tests, tools and discovery all start through here).
set -euo pipefail
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-$(dirname "$(realpath "$1")")/wine-prefix}
exec wine "$@"
