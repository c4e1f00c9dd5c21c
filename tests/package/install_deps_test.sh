#!/usr/bin/env bash
# tools/install-deps.sh where packages are missing, with a dpkg-query that
# finds none installed and apt-get and sudo that only record their calls:
# as root it runs apt-get itself, as a user through sudo, and as a user
# without sudo it changes nothing and prints the line to run as root. The
# user cases run as nobody when the test runs as root.
#
# usage: install_deps_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail

usage="usage: install_deps_test.sh SOURCE_DIR WORK_DIR"
script=$(realpath "${1:?$usage}")/tools/install-deps.sh
work=${2:?$usage}
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
chmod 755 "$work"

fail() {
  echo "install_deps_test: FAIL: $*" >&2
  exit 1
}

# bin-TOOLS: a PATH of its own with the tools the script uses, recorders for
# the rest.
make_bin() {
  local bin=$work/bin-$1 tool
  mkdir -p "$bin"
  for tool in bash env grep id; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
  printf '#!/bin/sh\nexit 1\n' >"$bin/dpkg-query"
  printf '#!/bin/sh\necho "apt-get $*" >>"%s"\n' "$work/calls" >"$bin/apt-get"
  [[ $1 == sudo ]] && printf '#!/bin/sh\necho "sudo $*" >>"%s"\nexec "$@"\n' "$work/calls" >"$bin/sudo"
  chmod 755 "$bin"/*
}
make_bin plain
make_bin sudo
touch "$work/calls"
chmod 666 "$work/calls"

# as USER BIN SETS...: the script's exit status and output in $work/out.
as() {
  local user=$1 bin=$work/bin-$2
  shift 2
  local runner=()
  if [[ $user == user && $(id -u) -eq 0 ]]; then
    runner=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  elif [[ $user == root && $(id -u) -ne 0 ]]; then
    return 77
  fi
  : >"$work/calls"
  code=0
  "${runner[@]}" env -i PATH="$bin" bash "$script" "$@" >"$work/out" 2>&1 || code=$?
}

# The run set as the script itself lists it.
packages=$(sed -n 's/^  \[run\]="\(.*\)"$/\1/p' "$script")
[[ -n $packages ]] || fail "no run set in $script"
install="apt-get install -y -qq --no-install-recommends $packages"

as user plain run
[[ $code -eq 1 ]] || fail "without sudo: exit $code"
[[ $(cat "$work/out") == "install-deps: missing packages; as root, run:
  apt-get update && apt-get install --no-install-recommends $packages" ]] ||
  fail "without sudo: $(cat "$work/out")"
[[ ! -s $work/calls ]] || fail "without sudo it ran: $(cat "$work/calls")"
echo "install_deps_test: without root and sudo, the line to run as root: ok"

as user sudo run
[[ $code -eq 0 ]] || fail "with sudo: exit $code ($(cat "$work/out"))"
[[ $(cat "$work/calls") == "sudo apt-get update -qq
apt-get update -qq
sudo env DEBIAN_FRONTEND=noninteractive $install
$install" ]] ||
  fail "with sudo: $(cat "$work/calls")"
echo "install_deps_test: as a user, through sudo: ok"

if as root plain run run; then
  [[ $code -eq 0 ]] || fail "as root: exit $code"
  [[ $(cat "$work/calls") == "apt-get update -qq
$install" ]] || fail "as root: $(cat "$work/calls")"
  echo "install_deps_test: as root, apt-get itself, each package once: ok"
fi

as user plain nosuchset
[[ $code -eq 2 && $(cat "$work/out") == 'install-deps: no set "nosuchset"' ]] ||
  fail "an unknown set: exit $code, $(cat "$work/out")"
echo "install_deps_test: an unknown set: ok"
