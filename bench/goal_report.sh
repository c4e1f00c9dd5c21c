# shellcheck shell=bash
# Sourced by the window benchmarks: one line a figure, beside its goal.

missed=0

# report FIGURE VALUE UNIT GOAL: marked, and remembered, when VALUE exceeds GOAL.
report() {
  local verdict=ok
  if ! awk -v value="$2" -v goal="$4" 'BEGIN { exit !(value <= goal) }'; then
    verdict=MISSED
    missed=1
  fi
  printf '%-40s %10s %-3s   goal <= %s %s   %s\n' "$1" "$2" "$3" "$4" "$3" "$verdict"
}

now_ns() { date +%s%N; }

# Ends the benchmark: 1 when a goal was missed, else 0.
exit_with_goals() { exit "$missed"; }
