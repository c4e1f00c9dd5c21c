#!/usr/bin/env bash
# The .deb on a clean Debian 12: a minimal system made by debootstrap, the
# package installed there by apt (its dependencies from the Debian mirror),
# then the tools' versions, the demo replayed, the no-display line, and the
# launcher's first start showing the main menu on a virtual X server of the
# host. Needs root and the mirror, so it is run by hand, not in CI.
#
# usage: chroot_check.sh DEB WORK_DIR
set -euo pipefail

usage="usage: chroot_check.sh DEB WORK_DIR"
deb=$(realpath "${1:?$usage}")
work=${2:?$usage}
here=$(cd "$(dirname "$0")" && pwd)

# Everything mounted below lives in a mount namespace of its own, gone when
# the script ends, so removing the work folder never reaches the host.
if [[ -z ${CHROOT_CHECK_UNSHARED:-} ]]; then
  [[ $(id -u) -eq 0 ]] || { echo "chroot_check: needs root" >&2; exit 77; }
  rm -rf --one-file-system "$work"
  mkdir -p "$work"
  code=0
  CHROOT_CHECK_UNSHARED=1 unshare --mount --propagation private "$0" "$deb" "$work" || code=$?
  rm -rf --one-file-system "$work/root"
  exit "$code"
fi
work=$(realpath "$work")
root=$work/root
readonly title="Velmora II"

fail() {
  echo "chroot_check: FAIL: $*" >&2
  exit 1
}

echo "--- debootstrap bookworm (minbase)"
debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >"$work/debootstrap.log" 2>&1 ||
  fail "debootstrap (see $work/debootstrap.log)"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }

echo "--- apt install the package"
cp "$deb" "$root/tmp/"
in_root apt-get update -qq >"$work/apt.log" 2>&1 || fail "apt-get update (see $work/apt.log)"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "/tmp/$(basename "$deb")" >>"$work/apt.log" 2>&1 || fail "apt-get install (see $work/apt.log)"
version=$(dpkg-deb -f "$deb" Version)
# shellcheck disable=SC2016 # dpkg-query's own fields
echo "installed $(in_root dpkg-query -W -f='${Package} ${Version}' velmora2)," \
  "$(in_root dpkg-query -W -f='${binary:Package}\n' | wc -l) packages in the system"

echo "--- the tools"
for tool in velmora2-config velmora2-replay velmora2-launch; do
  [[ $(in_root "$tool" --version) == "$tool $version" ]] || fail "$tool --version"
done
mkdir -p "$root/root/demo"
cp "$root/usr/share/velmora2/velmora2.cfg" "$root/root/demo/"
in_root velmora2-replay --dir /root/demo --out /root/shots wait:1500 F10 a >"$work/replay.out" ||
  fail "velmora2-replay does not run the demo (see $work/replay.out)"
grep -q "Konec \.\.\." "$work/replay.out" || fail "the demo did not end normally"
no_display=$(in_root sh -c 'cd /root/demo && velmora2 </dev/null 2>&1 >/dev/null' || true)
[[ $no_display == "velmora2: no display could be opened (DISPLAY is not set)" ]] ||
  fail "no display: $no_display"
echo "versions, the demo replayed, the no-display line: ok"

echo "--- the launcher's first start on the host's virtual display"
# shellcheck source=tests/e2e/virtual_display.sh
source "$here/../e2e/virtual_display.sh"
trap stop_processes EXIT
start_virtual_display 1280x1024x24 "$work" || fail "Xvfb did not start"
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
start=$(date '+%Y-%m-%d %H:%M:%S')
in_root DISPLAY="$DISPLAY" velmora2-launch </dev/null >"$work/launch.out" 2>&1 &
program_pid=$!
window=""
for _ in $(seq 200); do
  window=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1 || true)
  [[ -n $window ]] && break
  sleep 0.05
done
[[ -n $window ]] || fail "no window (see $work/launch.out)"
data_dir=$root/root/.local/share/velmora2
[[ -f $data_dir/velmora2.cfg && -d $data_dir/ZAZNAMY ]] || fail "no data folder made"
sleep 1
xwd -id "$window" -silent | convert xwd:- "$work/launched.png"
in_root velmora2-replay --dir /root/.local/share/velmora2 --start "$start" --out /root/launch-shots \
  shot:menu F10 a >"$work/replay-launch.out" 2>&1 || fail "the replay of the launch failed"
# The clock blacked out on both, the replay's frame enlarged to the window's.
scale=$(($(identify -format %w "$work/launched.png") / 640))
convert "$root/root/launch-shots/menu.png" -scale "$((scale * 100))%" "$work/replay.png"
for picture in launched replay; do
  convert "$work/$picture.png" -depth 8 -type TrueColor -fill black \
    -draw "rectangle $((530 * scale)),$((8 * scale)) $((640 * scale - 1)),$((29 * scale - 1))" \
    "PNG24:$work/$picture-masked.png"
done
differing=$(compare -metric AE "$work/launched-masked.png" "$work/replay-masked.png" null: 2>&1 || true)
[[ $differing == 0 ]] || fail "the window differs from the replay's main menu in $differing pixels"
xdotool key --delay 40 F10 a
wait "$program_pid" || fail "the launcher ended with $? (see $work/launch.out)"
program_pid=""
echo "the launcher made the data folder and showed the main menu (x$scale): ok"
