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

# tell LINE: where the user sees it. Off a terminal that is the desktop's
# notifications and the system log; standard error may go nowhere.
tell() {
  printf '%s\n' "$1" >&2
  [ -t 2 ] && return
  if command -v notify-send >/dev/null 2>&1; then
    notify-send "Velmora II" "$1" >/dev/null 2>&1 || true
  fi
  if command -v logger >/dev/null 2>&1; then
    logger -t velmora2-launch -- "$1" >/dev/null 2>&1 || true
  fi
}

# wait_for_key CODE: until a key is pressed on the terminal, which keeps its
# settings; a closed terminal or an interrupt ends the wait with CODE.
wait_for_key() {
  if [ -t 0 ]; then
    saved=$(stty -g)
    trap 'stty "$saved"' EXIT
    # shellcheck disable=SC2064 # the code is fixed now
    trap "exit $1" INT TERM HUP
    stty -icanon -echo min 1
    dd bs=1 count=1 >/dev/null 2>&1
  fi
  echo
}

# fail LINE: the launch ends with 1; a terminal opened for it stays until a
# key is pressed, or the line would vanish with it.
fail() {
  tell "$1"
  if [ -n "${VELMORA2_LAUNCH_OPENED:-}" ]; then
    say "Press a key to close."
    wait_for_key 1
  fi
  exit 1
}

if { [ ! -t 0 ] || [ ! -t 1 ]; } && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  tell "$(say 'velmora2-launch: there is neither a terminal nor a display to run Velmora II on')"
  exit 2
fi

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

# A session may start us without HOME: the account's home, said once.
case ${HOME:-} in
  /*) ;;
  *)
    HOME=$(getent passwd "$(id -u)" 2>/dev/null | cut -d: -f6)
    case $HOME in
      /*) ;;
      *) fail "$(say 'velmora2-launch: HOME is not set and the account has no home folder')" ;;
    esac
    export HOME
    # shellcheck disable=SC2059 # the format is the catalogue's
    printf "$(say 'velmora2-launch: HOME is not set; using the home folder of the account, %s')\n" \
      "$HOME" >&2
    ;;
esac

data_home=${XDG_DATA_HOME:-}
case $data_home in
  /*) ;;
  *) data_home=$HOME/.local/share ;;
esac
data_dir=$data_home/velmora2
# shellcheck disable=SC2059 # the format is the catalogue's
cannot_make=$(printf "$(say 'velmora2-launch: cannot make the data folder %s')" "$data_dir")

# The data folder is made whole under a temporary name beside it and takes
# its name in one step, so a start that fails or is interrupted leaves no
# half-made folder; one that is there is never touched.
if [ ! -d "$data_dir" ]; then
  if [ -e "$data_dir" ] || [ -L "$data_dir" ]; then fail "$cannot_make"; fi
  mkdir -p "$data_home" || fail "$cannot_make"
  # Left by a start that was killed outright, long ago.
  find "$data_home" -maxdepth 1 -type d -name '.velmora2-new.*' -mmin +60 \
    -exec rm -rf {} + 2>/dev/null
  new=$(mktemp -d "$data_home/.velmora2-new.XXXXXX") || fail "$cannot_make"
  trap 'rm -rf "$new"; exit 129' HUP
  trap 'rm -rf "$new"; exit 130' INT
  trap 'rm -rf "$new"; exit 143' TERM
  if ! mkdir "$new/ZAZNAMY" ||
    ! cp "$prefix/share/velmora2/velmora2.cfg" "$new/velmora2.cfg" ||
    ! chmod 600 "$new/velmora2.cfg" || ! chmod "$(umask -S)" "$new" ||
    ! mv -T "$new" "$data_dir" 2>/dev/null; then
    rm -rf "$new"
    # Another start may have made it meanwhile.
    [ -d "$data_dir" ] || fail "$cannot_make"
  fi
  trap - HUP INT TERM
fi

program=$here/velmora2
[ -x "$program" ] || program=velmora2
cd "$data_dir" || fail "$cannot_make"
"$program"
code=$?

case $code in
  0 | 255) exit "$code" ;;
  1) reason=$(say "velmora2.cfg is missing") ;;
  2) reason=$(say "no display could be opened") ;;
  203) reason=$(say "out of memory") ;;
  *) reason=$(say "velmora2.cfg could not be read") ;;
esac
if [ ! -t 0 ]; then
  # shellcheck disable=SC2059 # the format is the catalogue's
  tell "$(printf "$(say 'Velmora II ended with code %s (%s). Data folder: %s.')" \
    "$code" "$reason" "$data_dir")"
  exit "$code"
fi
# shellcheck disable=SC2059 # the format is the catalogue's
printf "$(say 'Velmora II ended with code %s (%s). Data folder: %s. Press a key to close.')" \
  "$code" "$reason" "$data_dir"
wait_for_key "$code"
exit "$code"
