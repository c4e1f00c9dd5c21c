# shellcheck shell=bash
# Sourced by the window tests and benchmarks: a virtual X server of their own
# and the program they run on it, both ended by stop_processes.

xvfb_pid=""
program_pid=""

# start_virtual_display WxHxDEPTH WORK_DIR: starts Xvfb on a free display and
# points DISPLAY and SDL at it; returns 1 when it did not come up.
start_virtual_display() {
  local screen=$1 dir=$2
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $dir/display ]] && break
    sleep 0.05
  done
  [[ -s $dir/display ]] || return 1
  DISPLAY=":$(cat "$dir/display")"
  export DISPLAY
  export SDL_VIDEODRIVER=x11
  # Under the leak checker: libdbus, which SDL opens with the video subsystem,
  # keeps a read buffer to the end that only its own shutdown would free.
  printf 'leak:libdbus-1.so\n' >"$dir/lsan.supp"
  export LSAN_OPTIONS="suppressions=$dir/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}

stop_processes() {
  if [[ -n $program_pid ]]; then kill "$program_pid" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
