#!/usr/bin/env bash
# make run's last step without a display: the program's progress lines,
# then a line with its exit code and its no-display line as the last one,
# and no failure for make to report on top.
#
# usage: run_demo_test.sh VELMORA2 SOURCE_DIR
set -euo pipefail

usage="usage: run_demo_test.sh VELMORA2 SOURCE_DIR"
program=$(realpath "${1:?$usage}")
source_dir=$(realpath "${2:?$usage}")
code=0
output=$(cd "$source_dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  tools/run-demo.sh "$program" demo 2>&1 </dev/null) || code=$?
fail() {
  echo "run_demo_test: FAIL: $*" >&2
  printf '%s\n' "$output" >&2
  exit 1
}
[[ $code -eq 0 ]] || fail "run-demo.sh ended with $code"
[[ $output == *"Cteni nastaveni CFG ... ON"* ]] || fail "no progress lines"
[[ $(tail -n 2 <<<"$output") == "make run: velmora2 ended with exit code 2
velmora2: no display could be opened (DISPLAY is not set)" ]] || fail "the last two lines"
echo "run_demo_test: the no-display line is the last: ok"
