#!/usr/bin/env bash
# The house style as checks that fail: layer boundaries, clang-format,
# clang-tidy (bug-finding checks and naming) and shellcheck.
# usage: tools/lint.sh [LINT_DIR]   (after `cmake --preset` test, windows-test, web and fuzz
# with -B LINT_DIR/linux, /windows, /web and /fuzz: their compile databases; make lint does so)
set -euo pipefail
cd "$(dirname "$0")/.."
lint_dir=${1:-build/lint}

status=0
fail() {
  echo "lint: $*" >&2
  status=1
}

# Layers, lowest first: what a folder's files may include, by the folder of
# the header. The build already refuses an include of a library a target does
# not link; this second guard keeps the links themselves honest.
below_program="text gfx runtime"
declare -A allowed=(
  [src/text]="text"
  [src/gfx]="text gfx"
  [src/os]="os"
  [src/runtime]="text gfx os runtime"
  [src/program]="$below_program program"
  [src/screen]="$below_program program screen"
  [src/access]="$below_program program screen access"
  [src/menus]="$below_program program screen menus"
  [src/app]="$below_program program screen access menus app"
  [src/outline]="$below_program program outline"
  [src/translation]="os translation"
  [src/hosts/shared]="$below_program os hosts/shared"
  [src/hosts/keymaps]="$below_program hosts/shared hosts/keymaps"
  [src/hosts/scripted]="$below_program translation hosts/scripted"
  [src/hosts/posix_desktop]="$below_program os hosts/shared hosts/posix_desktop"
  [src/hosts/x11]="$below_program os hosts/shared hosts/keymaps hosts/posix_desktop hosts/x11"
  [src/hosts/sdl]="$below_program os hosts/shared hosts/keymaps hosts/posix_desktop hosts/sdl"
  [src/hosts/win32]="$below_program os translation hosts/shared hosts/keymaps hosts/win32"
  [src/hosts/web]="$below_program hosts/shared hosts/keymaps hosts/web"
  [src/main.cpp]="os runtime app hosts/shared"
  [src/main_web.cpp]="gfx runtime app outline hosts/shared"
  [tools]="$below_program os program screen app translation hosts/shared hosts/scripted"
  [bench]="$below_program os program screen app hosts/shared hosts/scripted hosts/win32 support"
  [fuzz]="$below_program os program screen app hosts/scripted"
)
for place in "${!allowed[@]}"; do
  while IFS=: read -r file _ included; do
    included=${included#*\"}
    included=${included%\"*}
    folder=$(dirname "$included")
    [[ $folder == . ]] && continue  # the folder's own or a generated header
    [[ " ${allowed[$place]} " == *" $folder "* ]] || fail "$file includes \"$included\""
  done < <(grep -rHn --include='*.cpp' --include='*.h' '#include "' "$place" || true)
done
# The embedding interface is for main, the tools and the tests.
while read -r file; do
  fail "$file includes the embedding interface"
done < <(grep -rl '#include "runtime/embedding.h"' src/{program,screen,access,menus,app} || true)
# SDL, X11, emscripten stay in their own folders (libpng only in tests); main
# and the tools reach the desktop host through its factory. The window
# benchmarks' floors are a bare X11 client and a bare Win32 window by definition.
while read -r file; do
  fail "$file includes SDL"
done < <(grep -rlE '#include <(SDL)' src tools bench | grep -v '^src/hosts/sdl/')
while read -r file; do
  fail "$file includes X11"
done < <(grep -rlE '#include <(X11)/' src tools bench | grep -v -e '^src/hosts/x11/' -e '^bench/x11_floor.cpp$')
while read -r file; do
  fail "$file uses emscripten"
done < <(grep -rlE '#include <emscripten|EM_(ASYNC_)?JS\(' src | grep -v '^src/hosts/web/')
while read -r file; do
  fail "$file includes a Windows header"
done < <(grep -rliE '#include <(windows|winuser|wingdi|shellapi|shlobj|knownfolders)\.h>' src tools bench |
  grep -vE '^(src/(hosts|os)/win32/|bench/win32_floor\.cpp$)')
while read -r file; do
  fail "$file includes libpng"
done < <(grep -rl '#include <png.h>' src)
# Files reach the user only through the safe writer (os/safe_file.h): no other
# way of opening a file for writing in the program, its hosts and its tools.
# The tests, benchmarks and fuzz targets write only in scratch folders of their own.
while read -r line; do
  fail "writes a file past os/safe_file.h: $line"
done < <(grep -rnE 'fopen\s*\([^;]*"[wa]|std::ofstream|std::fstream|CREATE_ALWAYS|TRUNCATE_EXISTING|O_CREAT|O_TRUNC|\bcreat\s*\(|_wopen\s*\(' \
  --include='*.cpp' --include='*.h' src tools | grep -vE '^src/os/(posix|win32)/safe_file\.cpp:' || true)

# Nothing below the hosts, nor main and the tools, compiles with a window
# system's include path, nor the X11 host with SDL's.
python3 - "$lint_dir/linux/compile_commands.json" <<'PYTHON' || fail "an include path of SDL or X11 outside its host"
import json, re, sys
bad = False
for entry in json.load(open(sys.argv[1])):
    below = re.search(r"/src/(text|gfx|os|runtime|program|screen|access|menus|app|outline|translation)/"
                      r"|/src/hosts/(shared|keymaps|scripted|posix_desktop)/|/src/main\.cpp$|/tools/"
                      r"|/bench/|/fuzz/", entry["file"])
    x11 = "/src/hosts/x11/" in entry["file"]
    if (below and re.search(r"-I\S*(SDL|X11)|-isystem \S*(SDL|X11)", entry["command"])) or (
            x11 and re.search(r"-I\S*SDL|-isystem \S*SDL", entry["command"])):
        print(entry["file"], file=sys.stderr)
        bad = True
sys.exit(1 if bad else 0)
PYTHON

mapfile -t cxx_files < <(git ls-files '*.cpp' '*.h')
clang-format-14 --dry-run --Werror "${cxx_files[@]}" || fail "clang-format: files differ"

# clang-tidy over each build's own compile database: the Linux build for
# everything it compiles (tests, tools and benchmarks included), the Windows
# cross build and the web build for what only they compile. clang-tidy finds
# neither toolchain's headers by itself, so they are passed to it.
tidy() {  # BUILD_DIR FILE... (extra clang-tidy arguments in tidy_args)
  local build=$1 log=$1/clang-tidy.log
  shift
  # As many at once as this process may use cores (run-clang-tidy counts the machine's).
  run-clang-tidy-14 -quiet -j "$(nproc)" -p "$build" "${tidy_args[@]}" "${@/#/$PWD/}" >"$log" 2>&1 ||
    { cat "$log"; fail "clang-tidy in $build"; }
}
windows_only='^(src/(hosts|os)/win32/|tests/win32_listing_test|tests/e2e/(console_text|shortcut_info|clipboard_text)|bench/win32_)'
web_only='^(src/hosts/web/|src/main_web)'

mapfile -t linux_files < <(git ls-files 'src/*.cpp' 'tools/*.cpp' 'tests/*.cpp' 'bench/*.cpp' \
  'fuzz/*.cpp' | grep -vE "$windows_only|$web_only|^fuzz/")
tidy_args=()
tidy "$lint_dir/linux" "${linux_files[@]}"

mapfile -t windows_files < <(git ls-files 'src/*.cpp' 'tests/*.cpp' 'bench/*.cpp' | grep -E "$windows_only")
cxx_headers=$(x86_64-w64-mingw32-g++-posix -E -x c++ - -v </dev/null 2>&1 | sed -n 's@^ \(/.*/include/c++.*\)@\1@p')
# The Windows headers paste a lower-case l onto their constants (STGM_READ is
# __MSABI_LONG(0)), which the literal-suffix check reports with no place to
# fix it; spelled with the L the check asks for, the constants are the same.
tidy_args=(-extra-arg=--target=x86_64-w64-mingw32 "-extra-arg=-D__MSABI_LONG(x)=x##L")
while read -r dir; do tidy_args+=("-extra-arg=-isystem$dir"); done <<<"$cxx_headers"
tidy "$lint_dir/windows" "${windows_files[@]}"

mapfile -t web_files < <(git ls-files 'src/*.cpp' | grep -E "$web_only")
sysroot="$(em-config CACHE)/sysroot"
tidy_args=(-extra-arg=--target=wasm32-unknown-emscripten "-extra-arg=--sysroot=$sysroot"
  "-extra-arg=-isystem$sysroot/include/compat" -extra-arg=-D__EMSCRIPTEN__ -extra-arg=-DEMSCRIPTEN
  -extra-arg=-D_LIBCPP_ABI_VERSION=2)
tidy "$lint_dir/web" "${web_files[@]}"

mapfile -t fuzz_files < <(git ls-files 'fuzz/*.cpp')
tidy_args=()
tidy "$lint_dir/fuzz" "${fuzz_files[@]}"

mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
shellcheck -x "${scripts[@]}" || fail "shellcheck"

exit "$status"
