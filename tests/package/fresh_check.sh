#!/usr/bin/env bash
# The front door on brand-new systems: for each make target named, a minimal
# Debian 12 of its own (debootstrap, then only git and make added), the
# source tree copied in, and that target alone run there as root. One line a
# target: its result, its time and what tools/install-deps.sh installed for
# it. `run` passes when its last line is the no-display line (the root has
# no display); the others by their exit status and what they leave behind.
# Needs root and the Debian mirror, so it is run by hand, not in CI.
#
# usage: fresh_check.sh WORK_DIR TARGET...
set -euo pipefail

usage="usage: fresh_check.sh WORK_DIR TARGET..."
work=${1:?$usage}
shift
[[ $# -gt 0 ]] || { echo "$usage" >&2; exit 64; }
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
readonly mirror=http://deb.debian.org/debian
# Builds and tests in the roots use at most this many cores.
readonly cores=${FRESH_CHECK_CORES:-6}

# Everything mounted below lives in a mount namespace of its own, gone when
# the script ends, so removing the work folder never reaches the host.
if [[ -z ${FRESH_CHECK_UNSHARED:-} ]]; then
  [[ $(id -u) -eq 0 ]] || { echo "fresh_check: needs root" >&2; exit 77; }
  mkdir -p "$work"
  code=0
  FRESH_CHECK_UNSHARED=1 unshare --mount --propagation private "$0" "$work" "$@" || code=$?
  rm -rf --one-file-system "$work"/root-*
  exit "$code"
fi
work=$(realpath "$work")

# What a target leaves behind when it worked, beside its exit status.
declare -A made=(
  [test]=build/release/velmora_tests
  [windows]=build/windows/velmora2-windows.zip
  [web]=build/web/velmora2.wasm
  [package]=build/release/velmora2_*.deb
)
readonly no_display="velmora2: no display could be opened (DISPLAY is not set)"

base=$work/base.tar
if [[ ! -s $base ]]; then
  echo "--- debootstrap bookworm (minbase), git and make added"
  rm -rf --one-file-system "$work/base"
  debootstrap --variant=minbase bookworm "$work/base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { echo "fresh_check: debootstrap failed (see $work/debootstrap.log)" >&2; exit 1; }
  cp /etc/resolv.conf "$work/base/etc/resolv.conf"
  chroot "$work/base" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
    sh -c 'apt-get update -qq && apt-get install -y -qq --no-install-recommends git make' \
    >>"$work/debootstrap.log" 2>&1 ||
    { echo "fresh_check: git and make (see $work/debootstrap.log)" >&2; exit 1; }
  tar -C "$work/base" -cf "$base" .
  rm -rf --one-file-system "$work/base"
fi

# The tracked files as they are in the working tree.
git -C "$source_dir" ls-files -z | tar -C "$source_dir" --null -T - -cf "$work/source.tar"

status=0
results=()
for target in "$@"; do
  root=$work/root-$target
  rm -rf --one-file-system "$root"
  mkdir -p "$root"
  tar -C "$root" -xf "$base"
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount -t sysfs sysfs "$root/sys"
  mount -t tmpfs tmpfs "$root/tmp"
  mkdir -p "$root/src"
  tar -C "$root/src" -xf "$work/source.tar"
  # shellcheck disable=SC2016 # dpkg-query's own fields
  before=$(chroot "$root" dpkg-query -W -f='${binary:Package}\n' | wc -l)
  log=$work/$target.log
  started=$(date +%s)
  code=0
  taskset -c "0-$((cores - 1))" chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root CMAKE_BUILD_PARALLEL_LEVEL="$cores" sh -c "cd /src && make $target" \
    </dev/null >"$log" 2>&1 || code=$?
  seconds=$(($(date +%s) - started))
  # shellcheck disable=SC2016 # dpkg-query's own fields
  after=$(chroot "$root" dpkg-query -W -f='${binary:Package}\n' | wc -l)
  result=ok
  if [[ $code -ne 0 ]]; then
    result="FAIL (exit $code)"
  elif [[ $target == run && $(tail -n 1 "$log") != "$no_display" ]]; then
    result="FAIL (last line: $(tail -n 1 "$log"))"
  elif [[ -n ${made[$target]:-} ]] && ! compgen -G "$root/src/${made[$target]}" >/dev/null; then
    result="FAIL (no ${made[$target]})"
  fi
  if [[ $result != ok ]]; then
    status=1
    # The tests' own work folders, which name what failed.
    mkdir -p "$work/$target-tests"
    cp -r "$root"/src/build/*/tests/e2e-* "$work/$target-tests/" 2>/dev/null || true
  fi
  asked=$(sed -n 's/^Installing: //p' "$log" | tr '\n' ' ')
  results+=("$(printf '%-9s %-6s %5d s  %4d packages added; install-deps: %s' "make $target" \
    "$result" "$seconds" "$((after - before))" "${asked:-nothing}")")
  echo "${results[-1]}"
  umount -R "$root/dev" "$root/proc" "$root/sys" "$root/tmp"
  rm -rf --one-file-system "$root"
done

echo "--- fresh Debian 12 roots, each target alone (logs in $work)"
printf '%s\n' "${results[@]}"
exit "$status"
