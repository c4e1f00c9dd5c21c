# shellcheck shell=bash
# Sourced by the window benchmarks: one line a figure, beside its goal, and
# what the kernel counts of a process.

missed=0

# report FIGURE VALUE UNIT GOAL: marked, and remembered, when VALUE exceeds GOAL.
report() {
  local verdict=ok
  if ! awk -v value="$2" -v goal="$4" 'BEGIN { exit !(value <= goal) }'; then
    verdict=MISSED
    missed=1
  fi
  printf '%-48s %10s %-3s   goal <= %s %s   %s\n' "$1" "$2" "$3" "$4" "$3" "$verdict"
}

# note FIGURE VALUE UNIT: a figure without a goal of its own.
note() {
  printf '%-48s %10s %-3s\n' "$1" "$2" "$3"
}

now_ns() { date +%s%N; }

# run_ns PID: nanoseconds on a CPU so far, summed over the process's threads
# (schedstat counts at the scheduler's own resolution, not in clock ticks).
run_ns() {
  cat "/proc/$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%.0f", sum }'
}

# switches PID: voluntary context switches so far over all threads: each is
# one sleep that ended, so one wake-up.
switches() {
  cat "/proc/$1"/task/*/status 2>/dev/null |
    awk '/^voluntary_ctxt_switches:/ { sum += $2 } END { printf "%.0f", sum }'
}

# median NUMBER...: the middle one (the lower middle of an even count).
median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# Ends the benchmark: 1 when a goal was missed, else 0.
exit_with_goals() { exit "$missed"; }
