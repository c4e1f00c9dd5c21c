#!/usr/bin/env bash
# The suite as it meets a user's machine, all at once: started as a background
# job of an interactive shell (in a tmux pane), beside X servers of someone
# else's on :0 to :20 (started here first, where free), with LANG and LC_* unset.
# Afterwards nothing of the suite may be left in /tmp: no socket or lock of an
# X server that is gone, no tmux folder, nothing in the suite's TMPDIR.
# Run by hand (make any-machine-check), not in CI: it takes displays :0-:20.
#
# usage: any_machine_check.sh BUILD_DIR WORK_DIR
set -euo pipefail

usage="usage: any_machine_check.sh BUILD_DIR WORK_DIR"
build=$(realpath "${1:?$usage}")
work=${2:?$usage}
here=$(realpath "$(dirname "$0")/..")
rm -rf "$work"
mkdir -p "$work/tmp"
work=$(realpath "$work")
failed=0
fail() {
  echo "any_machine_check: FAIL: $*" >&2
  failed=1
}

# X servers of "someone else" on every free display of :0-:20.
others=()
other_numbers=()
stop_others() {
  local pid number
  for pid in "${others[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${others[@]}"; do wait "$pid" 2>/dev/null || true; done
  for number in "${other_numbers[@]}"; do
    awk -v f="/tmp/.X11-unix/X$number" '$8 == f {found = 1} END {exit !found}' /proc/net/unix ||
      rm -f "/tmp/.X11-unix/X$number" "/tmp/.X$number-lock"
  done
  others=()
}
trap stop_others EXIT
for number in $(seq 0 20); do
  if [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]] ||
    grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix; then
    echo "any_machine_check: :$number is taken already, by another server"
    continue
  fi
  Xvfb ":$number" -screen 0 320x240x24 -nolisten tcp >"$work/xvfb-$number.log" 2>&1 &
  others+=("$!")
  other_numbers+=("$number")
done
sleep 1
echo "any_machine_check: X servers of our own on ${#others[@]} displays of :0-:20"

listing() { (cd /tmp && find . -maxdepth 1 -mindepth 1 && find .X11-unix -mindepth 1) | sort; }
listing >"$work/tmp-before"

# The suite, as in the README, from a prompt: "(ctest ...) &".
status=0
"$here/e2e/background_job.sh" "$work/job" 1800 \
  env -u LANG -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u LC_COLLATE -u LANGUAGE TMPDIR="$work/tmp" \
  ctest --test-dir "$build" -j2 --output-on-failure || status=$?
grep -E '^(100% tests|[0-9]+% tests|Total Test time)' "$work/job/job.log" || true
((status == 0)) || fail "the suite as a background job ended with $status (see $work/job/job.log)"

alive=0
for pid in "${others[@]}"; do kill -0 "$pid" 2>/dev/null && alive=$((alive + 1)); done
((alive == ${#others[@]})) || fail "only $alive of the ${#others[@]} other X servers are still running"
stop_others
listing >"$work/tmp-after"

# What is new in /tmp: a stale X socket or lock, or tmux's folder, is the suite's.
while read -r entry; do
  case $entry in
    ./.X*-lock | .X11-unix/X*)
      number=${entry##*X}
      number=${number%-lock}
      if ! awk -v f="/tmp/.X11-unix/X$number" '$8 == f {found = 1} END {exit !found}' /proc/net/unix; then
        fail "left in /tmp: $entry, of a server that is gone"
      fi
      ;;
    ./tmux-*) fail "left in /tmp: $entry" ;;
    *) echo "any_machine_check: new in /tmp meanwhile (this machine's other processes?): $entry" ;;
  esac
done < <(comm -13 "$work/tmp-before" "$work/tmp-after")
left=$(find "$work/tmp" -mindepth 1 | head -n 5)
[[ -z $left ]] || fail "left in the suite's TMPDIR: $left"

if ((failed)); then
  echo "any_machine_check: FAILED"
  exit 1
fi
echo "any_machine_check: the suite passed as a background job, beside X servers on :0-:20," \
  "with LANG unset, and left nothing in /tmp: ok"
