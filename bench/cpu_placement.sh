# shellcheck shell=bash
# Sourced by the window benchmarks: where a program and its display server
# run, chosen and fixed for a run. A frame that one process writes and
# another reads costs several times more when the two run on cores that
# share no cache than on one CPU, and which of these the scheduler picks
# moves from run to run; so a presentation figure is taken in each placement
# below, and said beside which it is.
#
# The placements, from the CPUs the benchmark itself was started on (taskset
# -c 2-14 make bench pins only within 2-14), the idlest first:
#   one CPU     the program and the server on the same CPU;
#   shared L2   two CPUs sharing a first- or second-level cache (threads of
#               one core, or a cluster), when the set has such a pair;
#   apart       two CPUs sharing at most the last-level cache (cores of a
#               desktop's processor), or no cache at all.
# The goals are checked apart: that is the usual desktop case, where the
# scheduler runs a busy client and the server on two cores, and the dearer
# one. Where the set holds no pair apart, they are checked on the last
# placement listed.

# The kernel's CPU topology (another tree in a check of these functions).
cpu_sysfs=${cpu_sysfs:-/sys/devices/system/cpu}

# expand_cpus LIST: the CPUs of a list such as 2-5,9 one a word.
expand_cpus() {
  local part
  local -a parts
  IFS=, read -ra parts <<<"$1"
  for part in "${parts[@]}"; do
    if [[ $part == *-* ]]; then
      seq "${part%-*}" "${part#*-}"
    else
      echo "$part"
    fi
  done | tr '\n' ' '
}

# shared_cache_level A B: the lowest level of a cache CPU A shares with CPU
# B, 0 when they share none, "?" when the system does not say.
shared_cache_level() {
  local index level=0 found=0 cpu
  for index in "$cpu_sysfs"/cpu"$1"/cache/index*; do
    [[ -r $index/shared_cpu_list ]] || continue
    found=1
    for cpu in $(expand_cpus "$(cat "$index/shared_cpu_list")"); do
      if [[ $cpu == "$2" ]]; then
        local this_level
        this_level=$(cat "$index/level")
        ((level == 0 || this_level < level)) && level=$this_level
      fi
    done
  done
  if ((found)); then echo "$level"; else echo "?"; fi
}

# idlest_first CPU...: the CPUs ordered by their idle time over a short
# look, the idlest first (other work on the machine moves every figure).
idlest_first() {
  local before after
  before=$(grep '^cpu[0-9]' /proc/stat)
  sleep 0.3
  after=$(grep '^cpu[0-9]' /proc/stat)
  awk -v wanted=" $* " 'NR == FNR { idle[$1] = $5 + $6; next }
    index(wanted, " " substr($1, 4) " ") { print $5 + $6 - idle[$1], substr($1, 4) }' \
    <(echo "$before") <(echo "$after") | sort -k1,1nr -k2,2n | awk '{ printf "%s ", $2 }'
}

# choose_placements: sets placement_names, placement_program_cpus,
# placement_server_cpus and placement_abouts (one entry per placement, in
# the order of the header), and goal_placement, the index the goals are
# checked on.
choose_placements() {
  local allowed set cpus first cpu level shared_l2="" apart="" apart_level=-1
  allowed=$(awk '/^Cpus_allowed_list:/ { print $2 }' "/proc/$$/status")
  read -ra set <<<"$(expand_cpus "$allowed")"
  read -ra cpus <<<"$(idlest_first "${set[@]}")"
  first=${cpus[0]}
  placement_names=("one CPU") placement_program_cpus=("$first") placement_server_cpus=("$first")
  placement_abouts=("the program and Xvfb on CPU $first")
  for cpu in "${cpus[@]:1}"; do
    level=$(shared_cache_level "$first" "$cpu")
    if [[ $level == "?" ]]; then
      # No topology to go by: two CPUs are taken to be apart.
      [[ -z $apart ]] && apart=$cpu apart_level="?"
      continue
    fi
    if ((level == 1 || level == 2)); then
      [[ -z $shared_l2 ]] && shared_l2=$cpu
    elif [[ $apart_level != "?" ]] && ((level == 0 && apart_level != 0 || apart_level == -1)); then
      apart=$cpu apart_level=$level
    fi
  done
  if [[ -n $shared_l2 ]]; then
    placement_names+=("shared L2") placement_program_cpus+=("$first")
    placement_server_cpus+=("$shared_l2")
    local sharing="sharing L2"
    (($(shared_cache_level "$first" "$shared_l2") == 1)) && sharing="sharing L1 and L2 (one core)"
    placement_abouts+=("the program on CPU $first, Xvfb on CPU $shared_l2, $sharing")
  fi
  if [[ -n $apart ]]; then
    local sharing="sharing only L$apart_level"
    [[ $apart_level == 0 ]] && sharing="sharing no cache"
    [[ $apart_level == "?" ]] && sharing="caches not reported"
    placement_names+=("apart") placement_program_cpus+=("$first")
    placement_server_cpus+=("$apart")
    placement_abouts+=("the program on CPU $first, Xvfb on CPU $apart, $sharing")
  fi
  # shellcheck disable=SC2034 # read by the sourcing script
  goal_placement=$((${#placement_names[@]} - 1))
}

# pin_process CPU PID: every thread of PID on CPU.
pin_process() {
  taskset -a -p -c "$1" "$2" >/dev/null
}
