#!/usr/bin/env bash
# Installs the Debian 12 packages of the named sets, when missing.
#   tools/install-deps.sh run        building and running the programs
#   tools/install-deps.sh run test   ... and every test and benchmark
#   tools/install-deps.sh package    the .deb and its checks
#   tools/install-deps.sh chroot     the .deb installed on a fresh Debian 12 (by hand)
#   tools/install-deps.sh windows    the Windows cross build and its tests under wine
#   tools/install-deps.sh profile    perf, for profiling what the benchmarks measure
#   tools/install-deps.sh arm        the pixel expansion's ARM path, built and tested under qemu
# Each set's packages are listed once, below.
set -euo pipefail

declare -A sets=(
  [run]="cmake ninja-build g++ pkg-config libsdl2-dev libx11-dev libxext-dev zlib1g-dev gettext"
  [test]="libgtest-dev libbenchmark-dev libpng-dev xvfb xdotool x11-apps x11-utils imagemagick python3 strace openbox tmux xterm"
  [package]="dpkg-dev file desktop-file-utils appstream lintian man-db"
  [chroot]="debootstrap xvfb xdotool x11-apps imagemagick"
  [windows]="cmake ninja-build g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine wine64 zip wixl msitools xvfb xdotool x11-apps imagemagick python3 openbox x11-utils"
  [profile]="linux-perf"
  [arm]="g++-aarch64-linux-gnu qemu-user"
  [lint]="clang-14 clang-tidy-14 clang-format-14 shellcheck"
  [web]="emscripten node-acorn cmake ninja-build"
  [web-test]="chromium firefox-esr"
  [fuzz]="clang-14 libclang-rt-14-dev"
)

[ $# -gt 0 ] || set -- run
packages=()
for set_name in "$@"; do
  [ -n "${sets[$set_name]+x}" ] || { echo "install-deps: no set \"$set_name\"" >&2; exit 2; }
  read -r -a listed <<<"${sets[$set_name]}"
  packages+=("${listed[@]}")
  # Debian's npm conflicts with other builds of node that bring their own.
  [[ $set_name == web-test ]] && ! command -v npm >/dev/null && packages+=(npm)
done

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
