#!/usr/bin/env bash
# The README's pictures of the program, made by velmora2-replay from the demo
# with fixed start times; a picture in docs/ is replaced only when the new one
# differs, so an unchanged screen leaves the tree as it was. A build step.
#
# usage: tools/readme-pictures.sh VELMORA2_REPLAY WORK_DIR
set -euo pipefail

replay=$(realpath "${1:?usage: readme-pictures.sh VELMORA2_REPLAY WORK_DIR}")
work=${2:?usage: readme-pictures.sh VELMORA2_REPLAY WORK_DIR}
docs=$(cd "$(dirname "$0")/../docs" && pwd)
demo=$(cd "$(dirname "$0")/../demo" && pwd)
rm -rf "$work"
mkdir -p "$work/log" "$work/listing"
cp -r "$demo/." "$work/log/"
cp -r "$demo/." "$work/listing/"
printf '\r\nFALSE\r\n' >"$work/listing/velmora2.cfg"

"$replay" --dir "$work/log" --out "$work/shots" --start "2026-12-22 14:41:05" \
  wait:1500 i shot:screen-log-submenu Esc F10 shot:screen-exit-question a >/dev/null
"$replay" --dir "$work/listing" --out "$work/shots" --start "2026-12-22 21:41:05" \
  wait:1500 shot:screen-listing F10 a >/dev/null

for name in screen-log-submenu screen-exit-question screen-listing; do
  cmp -s "$work/shots/$name.png" "$docs/$name.png" || cp "$work/shots/$name.png" "$docs/$name.png"
done
