# shellcheck shell=bash
# Sourced by the window tests and benchmarks: a virtual X server of their own
# and the program they run on it, both ended by stop_processes.

xvfb_pid=""
program_pid=""

# require_tools WHO STATUS TOOL...: ends the script with STATUS, naming the
# first tool that is not installed.
require_tools() {
  local who=$1 status=$2 tool
  shift 2
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$who: $tool is missing" >&2; exit "$status"; }
  done
}

# wait_for COMMAND...: up to 5 s until it succeeds.
wait_for() {
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

# The displays the tests take come from a private high range, far from the
# low numbers of a desktop, a remote session or Xvfb -displayfd elsewhere.
virtual_display_first=36000
virtual_display_count=20000
virtual_display_numbers=()

# display_free NUMBER: nothing of display NUMBER is there, not even an abstract
# socket (another container's server shows only that, and Xlib tries it first).
display_free() {
  [[ ! -e /tmp/.X11-unix/X$1 && ! -e /tmp/.X$1-lock ]] &&
    ! awk -v name="@/tmp/.X11-unix/X$1" '$8 == name {found = 1} END {exit !found}' /proc/net/unix
}

# display_owned_by NUMBER PID: every socket that listens for display NUMBER is
# one of PID's, so a client that connects there reaches that server.
display_owned_by() {
  local sockets inodes
  sockets=$(find "/proc/$2/fd" -lname 'socket:*' -printf '%l\n' 2>/dev/null) || return 1
  inodes=$(awk -v a="@/tmp/.X11-unix/X$1" -v f="/tmp/.X11-unix/X$1" '$8 == a || $8 == f {print $7}' \
    /proc/net/unix)
  [[ -n $inodes ]] || return 1
  local inode
  for inode in $inodes; do
    grep -qxF "socket:[$inode]" <<<"$sockets" || return 1
  done
}

# start_virtual_display WxHxDEPTH WORK_DIR [XVFB_OPTION...]: starts Xvfb on a
# display of the private range that is free and, once up, answered by this
# Xvfb alone; points DISPLAY and SDL at it. Returns 1 when none came up. No
# reset when the last client leaves: a client that connects during one (the
# next program of a test, right after a screenshot tool) is refused, one in
# three on a busy core.
start_virtual_display() {
  local screen=$1 dir=$2 number
  shift 2
  for _ in $(seq 20); do
    number=$((virtual_display_first + (RANDOM * 32768 + RANDOM) % virtual_display_count))
    display_free "$number" || continue
    rm -f "$dir/display"
    Xvfb ":$number" -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset "$@" 3>"$dir/display" \
      2>"$dir/xvfb.log" &
    xvfb_pid=$!
    virtual_display_numbers+=("$number")
    for _ in $(seq 100); do
      [[ -s $dir/display ]] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.05
    done
    [[ -s $dir/display ]] && display_owned_by "$number" "$xvfb_pid" && break
    # Taken meanwhile, or not up: the next number.
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  [[ -n $xvfb_pid ]] || return 1
  DISPLAY=":$number"
  export DISPLAY
  export SDL_VIDEODRIVER=x11
  # Under the leak checker: libdbus, which SDL opens with the video subsystem,
  # keeps a read buffer to the end that only its own shutdown would free.
  printf 'leak:libdbus-1.so\n' >"$dir/lsan.supp"
  # Its report of the suppression used would count as a line on stderr.
  export LSAN_OPTIONS="suppressions=$dir/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}

# wait_for_window TITLE: prints the id of the first window named TITLE once
# there is one; returns 1 when none came within 20 seconds (wine's first
# start on a fresh display, on a busy machine, took over five).
wait_for_window() {
  local id
  for _ in $(seq 800); do
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1 || true)
    if [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.025
  done
  return 1
}

# masked_png IN OUT SCALE [ENLARGE]: the frame's part of a window at SCALE
# (centred, borders cut off), enlarged first when asked, the clock box and
# its glyph on the menu bar blacked out.
masked_png() {
  local scale=$3
  local mask="$((530 * scale)),$((8 * scale)) $((640 * scale - 1)),$((29 * scale - 1))"
  convert "$1" ${4:+-scale "$4"} -gravity center -crop "$((640 * scale))x$((480 * scale))+0+0" \
    +repage -depth 8 -type TrueColor -fill black -draw "rectangle $mask" "PNG24:$2"
}

# Asks the window to close the way a window manager does (WM_DELETE_WINDOW).
close_window() {
  python3 - "$1" <<'EOF'
import ctypes
import sys

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                           ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
window = int(sys.argv[1])
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
if not x11.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
    sys.exit("XSendEvent failed")
x11.XFlush(display)
x11.XCloseDisplay(display)
EOF
}

stop_processes() {
  if [[ -n $program_pid ]]; then kill "$program_pid" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then
    # Continued too: a server a break case stopped takes no SIGTERM until then.
    kill "$xvfb_pid" 2>/dev/null || true
    kill -CONT "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
  remove_stale_displays
}

# A server killed with SIGKILL (a break case, a test's own end) leaves its
# socket, and without -displayfd its lock, in /tmp: removed once nothing listens
# there any more, for each display this script started.
remove_stale_displays() {
  local number
  for number in "${virtual_display_numbers[@]}"; do
    awk -v f="/tmp/.X11-unix/X$number" '$8 == f {found = 1} END {exit !found}' /proc/net/unix &&
      continue
    rm -f "/tmp/.X11-unix/X$number"
    if [[ -e /tmp/.X$number-lock ]] && ! kill -0 "$(tr -d ' ' <"/tmp/.X$number-lock")" 2>/dev/null; then
      rm -f "/tmp/.X$number-lock"
    fi
  done
}
