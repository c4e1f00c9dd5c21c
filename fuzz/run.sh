#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for SECONDS seconds each, as many at
# once as there are cores, from its seeds in fuzz/corpus/TARGET (what a run
# adds goes to build/fuzz/corpus/TARGET). Prints the executions of each and
# fails on any finding, kept as build/fuzz/findings/TARGET-*.
#
# usage: fuzz/run.sh SECONDS [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift
build=$PWD/build/fuzz
seeds=$PWD/fuzz/corpus
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(cd fuzz/corpus && ls)
fi
mkdir -p "$build/findings" "$build/logs"

run_one() {
  local target=$1 seconds=$2 build=$3 seeds=$4
  local scratch=$build/scratch/$target left
  rm -rf "$scratch"
  mkdir -p "$build/corpus/$target" "$scratch"
  # Standard output closed: the programs' own console lines are no finding.
  # Their temporary files go to a folder of their own, removed here however
  # the run ended; one that a clean end left holding anything is a finding.
  if TMPDIR=$scratch "$build/fuzz_$target" "$build/corpus/$target" "$seeds/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=1 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
    >"$build/logs/$target.log" 2>&1; then
    verdict="0 findings"
    left=$(find "$scratch" -mindepth 1 -maxdepth 1 -printf '%f\n' | head -n 1)
    [ -z "$left" ] || verdict="FINDING: left $left in its temporary folder"
  else
    verdict="FINDING (see $build/logs/$target.log)"
  fi
  rm -rf "$scratch"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$target.log")
  printf '%-12s %10s executions in %ss   %s\n' "$target" "${runs:-?}" "$seconds" "$verdict"
  [ "$verdict" = "0 findings" ]
}
export -f run_one

printf '%s\n' "${targets[@]}" |
  xargs -P "$(nproc)" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$build" "$seeds"
