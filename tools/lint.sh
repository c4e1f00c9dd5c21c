#!/usr/bin/env bash
# The house style as checks that fail: layer boundaries, clang-format,
# clang-tidy (bug-finding checks and naming) and shellcheck.
# usage: tools/lint.sh   (after `cmake --preset release`, for its compile database)
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
fail() {
  echo "lint: $*" >&2
  status=1
}

# Layers, lowest first: a folder may include its own layer and those below.
# The program (program, screen, access, menus, app) sits on the platform;
# the hosts and the testing target sit on the platform beside the program.
declare -A allowed=(
  [platform]="platform"
  [program]="platform program"
  [screen]="platform program screen"
  [access]="platform program screen access"
  [menus]="platform program screen menus"
  [app]="platform program screen access menus app"
  [hosts]="platform hosts testing"  # testing: the PNG writer of screenshots
  [testing]="platform testing"
)
for layer in "${!allowed[@]}"; do
  while IFS=: read -r file _ included; do
    folder=${included#*\"}
    folder=${folder%%/*}
    [[ $folder == *.h* ]] && continue  # generated headers in the build tree
    [[ " ${allowed[$layer]} " == *" $folder "* ]] || fail "$file includes \"${included#*\"}"
  done < <(grep -rHn '#include "' "src/$layer" || true)
done
# SDL, X11, emscripten and libpng stay in their own folders; main and the
# tools reach the SDL host through its factory.
while read -r file; do
  fail "$file includes SDL or X11"
done < <(grep -rlE '#include <(SDL|X11/)' src tools bench | grep -v '^src/hosts/sdl/')
while read -r file; do
  fail "$file uses emscripten"
done < <(grep -rlE '#include <emscripten|EM_(ASYNC_)?JS\(' src | grep -v '^src/hosts/web/')
while read -r file; do
  fail "$file includes libpng"
done < <(grep -rl '#include <png.h>' src | grep -v '^src/testing/')
# Nothing below the hosts, nor main and the tools, compiles with a window
# system's include path.
python3 - build/release/compile_commands.json <<'PYTHON' || fail "an include path of SDL or X11 outside the SDL host"
import json, re, sys
bad = False
for entry in json.load(open(sys.argv[1])):
    below = re.search(r"/src/(platform|program|screen|access|menus|app)/|/src/main\.cpp$|/tools/|/bench/",
                      entry["file"])
    if below and re.search(r"-I\S*(SDL|X11)|-isystem \S*(SDL|X11)", entry["command"]):
        print(entry["file"], file=sys.stderr)
        bad = True
sys.exit(1 if bad else 0)
PYTHON

mapfile -t cxx_files < <(git ls-files '*.cpp' '*.h')
clang-format-14 --dry-run --Werror "${cxx_files[@]}" || fail "clang-format: files differ"

mapfile -t sources < <(git ls-files 'src/*.cpp' 'tools/*.cpp')
run-clang-tidy-14 -quiet -p build/release "${sources[@]/#/$PWD/}" >build/release/clang-tidy.log 2>&1 ||
  { cat build/release/clang-tidy.log; fail "clang-tidy"; }

mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
shellcheck -x "${scripts[@]}" || fail "shellcheck"

exit "$status"
