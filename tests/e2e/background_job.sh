#!/usr/bin/env bash
# Runs COMMAND as a background job of an interactive bash in a terminal of its
# own (a tmux pane), as a user's "COMMAND &" at a prompt: the job has the
# terminal but not its foreground, so whatever in it sets the terminal is
# stopped by SIGTTOU, and the job with it. Fails when the job stops, and when
# it has not ended within TIMEOUT seconds; otherwise ends with its exit code,
# its output in WORK_DIR/job.log.
#
# usage: background_job.sh WORK_DIR TIMEOUT COMMAND [ARGS...]
set -euo pipefail

usage="usage: background_job.sh WORK_DIR TIMEOUT COMMAND [ARGS...]"
work=${1:?$usage}
timeout=${2:?$usage}
shift 2
(($# > 0)) || { echo "$usage" >&2; exit 2; }
command -v tmux >/dev/null || { echo "background_job: tmux is missing, skipped" >&2; exit 77; }
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
fail() {
  echo "background_job: FAIL: $*" >&2
  exit 1
}

readonly socket=$work/tmux.sock
job=""
# shellcheck disable=SC2317 # called by the trap
stop_all() {
  if [[ -n $job ]]; then kill -KILL -- "-$job" 2>/dev/null || true; fi
  tmux -S "$socket" kill-server 2>/dev/null || true
}
trap stop_all EXIT

# The command as a script, so that no quoting passes through the pane.
{
  printf 'cd %q\n' "$PWD"
  printf '%q ' "$@"
  printf '\n'
} >"$work/job.sh"
tmux -S "$socket" -f /dev/null new-session -d -x 200 -y 50 "bash --norc --noprofile -i"
tmux -S "$socket" send-keys -l \
  "(bash '$work/job.sh' >'$work/job.log' 2>&1; echo \$? >'$work/job.code') & echo \$! >'$work/job.pid'"
tmux -S "$socket" send-keys Enter

for _ in $(seq 100); do
  [[ -s $work/job.pid ]] && break
  sleep 0.05
done
[[ -s $work/job.pid ]] || fail "the shell did not start the job"
job=$(cat "$work/job.pid")

# The job's processes share its process group; a "T" among them is a stop.
deadline=$((SECONDS + timeout))
while [[ ! -s $work/job.code ]]; do
  if ps -eo pgid=,stat=,args= | awk -v group="$job" '$1 == group && $2 ~ /^T/' | grep -q .; then
    ps -eo pgid=,stat=,args= | awk -v group="$job" '$1 == group && $2 ~ /^T/' >"$work/stopped"
    fail "the job was stopped in the background (see $work/stopped and $work/job.log)"
  fi
  ((SECONDS < deadline)) || fail "the job had not ended after $timeout s (see $work/job.log)"
  sleep 0.2
done
job=""
exit "$(cat "$work/job.code")"
