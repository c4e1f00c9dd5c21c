#!/bin/sh
# velmora2-launch: runs velmora2 in its data folder, made on the first start
# from the installed demo, on a terminal so that its console lines are seen.
# Paths are found from this script's place, so an unpacked package works too.
set -u

here=$(cd "$(dirname "$0")" && pwd)
prefix=$(dirname "$here")
version="@PROJECT_VERSION@"

TEXTDOMAIN=velmora2
TEXTDOMAINDIR=$prefix/share/locale
export TEXTDOMAIN TEXTDOMAINDIR
say() {
  if command -v gettext >/dev/null 2>&1; then gettext "$1"; else printf '%s' "$1"; fi
}

case "${1-}" in
  "") ;;
  --version)
    echo "velmora2-launch $version"
    exit 0
    ;;
  --help)
    say "Usage: velmora2-launch
Runs velmora2 in its data folder (\$XDG_DATA_HOME/velmora2), made on the first
start from the demo, in a terminal window.
"
    exit 0
    ;;
  *)
    say "Usage: velmora2-launch" >&2
    echo >&2
    exit 64
    ;;
esac

# The console lines need a terminal; a desktop may start us without one.
if { [ ! -t 0 ] || [ ! -t 1 ]; } && [ -z "${VELMORA2_LAUNCH_OPENED:-}" ]; then
  for terminal in x-terminal-emulator xterm; do
    if command -v "$terminal" >/dev/null 2>&1; then
      # The console is UTF-8 whatever the locale, and xterm's bitmap fonts
      # may not be installed: "■" would show blank. xterm itself, in UTF-8,
      # with a scalable font through fontconfig (which it needs anyway).
      set --
      case $(readlink -f "$(command -v "$terminal")") in
        */xterm | */lxterm | */uxterm) command -v xterm >/dev/null && terminal=xterm && set -- -u8 -fa Monospace -fs 11 ;;
      esac
      VELMORA2_LAUNCH_OPENED=1 exec "$terminal" "$@" -T "Velmora II - velmora2-launch" -e "$here/$(basename "$0")"
    fi
  done
fi

data_home=${XDG_DATA_HOME:-}
case $data_home in
  /*) ;;
  *) data_home=$HOME/.local/share ;;
esac
data_dir=$data_home/velmora2

if [ ! -d "$data_dir" ]; then
  if ! mkdir -p "$data_dir/ZAZNAMY" ||
    ! cp "$prefix/share/velmora2/velmora2.cfg" "$data_dir/velmora2.cfg" ||
    ! chmod 600 "$data_dir/velmora2.cfg"; then
    # shellcheck disable=SC2059 # the format is the catalogue's
    printf "$(say 'velmora2-launch: cannot make the data folder %s')\n" "$data_dir" >&2
    exit 1
  fi
fi

program=$here/velmora2
[ -x "$program" ] || program=velmora2
cd "$data_dir" || exit 1
"$program"
code=$?

case $code in
  0 | 255) exit "$code" ;;
  1) reason=$(say "velmora2.cfg is missing") ;;
  2) reason=$(say "no display could be opened") ;;
  203) reason=$(say "out of memory") ;;
  *) reason=$(say "velmora2.cfg could not be read") ;;
esac
# shellcheck disable=SC2059 # the format is the catalogue's
printf "$(say 'Velmora II ended with code %s (%s). Data folder: %s. Press a key to close.')" \
  "$code" "$reason" "$data_dir"
if [ -t 0 ]; then
  saved=$(stty -g)
  trap 'stty "$saved"' EXIT
  trap 'exit "$code"' INT TERM HUP
  stty -icanon -echo min 1
  dd bs=1 count=1 >/dev/null 2>&1
fi
echo
exit "$code"
