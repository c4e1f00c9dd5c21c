#!/usr/bin/env bash
# make run: velmora2 started in the demo folder. An exit code other than 0 is
# told in a line of its own, followed by the last line the program wrote to
# standard error, so that the reason (no display, no velmora2.cfg) is the
# last line seen; make then ends quietly, as its own error line would bury it.
# usage: run-demo.sh VELMORA2 DEMO_DIR
set -uo pipefail

program=$(realpath "${1:?usage: run-demo.sh VELMORA2 DEMO_DIR}")
cd "${2:?usage: run-demo.sh VELMORA2 DEMO_DIR}" || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/stderr"

# Standard error shown as it comes and kept; Ctrl+C is the program's break,
# so the copy outlives it.
(
  trap '' INT
  exec tee "$work/errors" <"$work/stderr" >&2
) &
copy=$!
"$program" 2>"$work/stderr"
code=$?
wait "$copy"
[[ $code -eq 0 ]] && exit 0
echo "make run: velmora2 ended with exit code $code"
[[ -s $work/errors ]] && tail -n 1 "$work/errors" >&2
exit 0
