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

# report_ratio FIGURE VALUE FLOOR UNIT GOAL: VALUE beside the floor program's
# figure of the same run, marked and remembered when VALUE / FLOOR exceeds
# GOAL ("-": a figure without a goal of its own).
report_ratio() {
  local ratio verdict=ok
  ratio=$(awk -v value="$2" -v floor="$3" 'BEGIN { printf "%.2f", (floor > 0 ? value / floor : 0) }')
  if [[ $5 == - ]]; then
    verdict=""
  elif ! awk -v value="$2" -v floor="$3" -v goal="$5" \
    'BEGIN { exit !(floor > 0 && value <= goal * floor) }'; then
    verdict=MISSED
    missed=1
  fi
  local goal="goal <= $5x"
  [[ $5 == - ]] && goal=""
  printf '%-48s %10s %-3s   floor %9s   %5sx   %-13s %s\n' "$1" "$2" "$4" "$3" "$ratio" "$goal" \
    "$verdict"
}

# floor_starts SCALE COUNT WORK: the bare X11 program (x11_floor in $build,
# which the sourcing script sets)
# started COUNT times with the poller watching its window, as a program is;
# sets floor_first_ms (the median from exec to its first frame) and
# floor_pid (the last start's, left running for its idle figures and
# memory).
# shellcheck disable=SC2154 # build is the sourcing script's
floor_starts() {
  local run start poller_pid firsts=()
  for run in $(seq "$2"); do
    "$build/frame_poller" first x11_floor 320 0 1 480 >"$3/floor-poll" &
    poller_pid=$!
    start=$EPOCHREALTIME
    "$build/x11_floor" first "$1" x11_floor &
    floor_pid=$!
    wait "$poller_pid" || { echo "no first frame of x11_floor" >&2; return 1; }
    firsts+=("$(awk -v start="$start" '/^first-frame-unix-ns/ {
      printf "%.1f", $2 / 1e6 - start * 1000 }' "$3/floor-poll")")
    if ((run < $2)); then
      kill -TERM "$floor_pid"
      wait "$floor_pid" 2>/dev/null || true
    fi
  done
  # shellcheck disable=SC2034 # read by the sourcing script
  floor_first_ms=$(median "${firsts[@]}")
}

# peak_mb PID: the process's peak resident memory (VmHWM) in MB.
peak_mb() {
  awk '/^VmHWM:/ { printf "%.1f", $2 / 1000 }' "/proc/$1/status"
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

# joined NUMBER...: the numbers as one word, each run's after a slash.
joined() {
  local IFS=/
  echo "$*"
}

# Ends the benchmark: 1 when a goal was missed, else 0.
exit_with_goals() { exit "$missed"; }
