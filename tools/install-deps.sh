#!/usr/bin/env bash
# Installs the Debian 12 packages of the named sets, when missing. Each make
# target names the sets it needs, so that it works alone on a fresh system:
#   run            building and running the programs (make run)
#   test           ... adds the tests, the window tests and the benchmarks
#   package        the .deb (cpack)
#   package-check  the installation's and the .deb's validators
#   chroot         the .deb installed on a fresh Debian 12 (by hand)
#   fresh          every front-door target on fresh Debian 12 roots (by hand)
#   windows        the Windows cross build, its zip and installer
#   windows-test   its tests under wine
#   profile        perf, for profiling what the benchmarks measure
#   arm            the pixel expansion's ARM path, built and tested under qemu
#   lint, web, web-test, fuzz
# Each set's packages are listed once, below. Without root, apt-get runs
# through sudo; without sudo either, the line to run as root is printed.
set -euo pipefail

declare -A sets=(
  [run]="cmake ninja-build g++ pkg-config libsdl2-dev libx11-dev libxext-dev zlib1g-dev gettext"
  [test]="libgtest-dev libbenchmark-dev libpng-dev xvfb xdotool x11-apps x11-utils imagemagick python3 strace openbox twm tmux xterm xclip"
  [package]="dpkg-dev file"
  [package-check]="desktop-file-utils appstream lintian man-db"
  [chroot]="debootstrap xvfb xdotool x11-apps imagemagick"
  [fresh]="debootstrap"
  [windows]="cmake ninja-build g++-mingw-w64-x86-64-posix libz-mingw-w64-dev zip wixl msitools gettext"
  [profile]="linux-perf"
  [arm]="g++-aarch64-linux-gnu qemu-user"
  [windows-test]="googletest wine wine64 xvfb xdotool x11-apps imagemagick python3 openbox x11-utils"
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
  [[ " ${missing[*]} " == *" $package "* ]] && continue
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps: missing packages; as root, run:" >&2
    echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "${missing[@]}"
