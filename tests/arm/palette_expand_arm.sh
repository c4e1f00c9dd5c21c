#!/usr/bin/env bash
# The palette expansion's tests built for 64-bit ARM and run under qemu, so
# the NEON path is checked against the plain one on an x86 machine too.
#
# usage: palette_expand_arm.sh [WORK_DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
work=${1:-$root/build/arm}
googletest=/usr/src/googletest/googletest
for tool in aarch64-linux-gnu-g++ qemu-aarch64; do
  command -v "$tool" >/dev/null || { echo "palette_expand_arm: $tool is missing" >&2; exit 2; }
done
mkdir -p "$work"
aarch64-linux-gnu-g++ -std=c++20 -O2 -Wall -Wextra -Werror -static -pthread \
  -I"$googletest/include" -I"$googletest" -I"$root/src" \
  "$googletest/src/gtest-all.cc" "$googletest/src/gtest_main.cc" \
  "$root"/src/gfx/palette_expand*.cpp "$root/tests/palette_expand_test.cpp" \
  -o "$work/palette_expand_test" 2> >(grep -v "statically linked applications\|MakeConnection" >&2)
qemu-aarch64 "$work/palette_expand_test"
