#!/usr/bin/env bash
# The installation and the Debian package as a user gets them: the file list
# of `cmake --install` into a temporary prefix, the desktop entry, the
# AppStream metainfo and the manual pages through their validators, the
# catalogue complete, then the .deb through lintian (no errors; warnings are
# listed) and unpacked into a fresh folder, where the tools run.
#
# usage: check_package.sh BUILD_DIR   (a configured and built release tree)
set -euo pipefail

build=$(realpath "${1:?usage: check_package.sh BUILD_DIR}")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

fail() {
  echo "check_package: FAIL: $*" >&2
  status=1
}

echo "--- install into a temporary prefix"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) >"$work/files.txt"
LC_ALL=C sort "$here/install_files.txt" >"$work/expected.txt"
diff -u "$work/expected.txt" "$work/files.txt" || fail "installed files differ from tests/package/install_files.txt"
[[ -x $prefix/bin/velmora2-launch ]] || fail "velmora2-launch is not executable"

echo "--- desktop entry, metainfo, manual pages"
desktop-file-validate "$prefix/share/applications/velmora2.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
for page in "$prefix"/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "man --warnings $(basename "$page"): $warnings"
  # The header and footer name the project and its version, not "BSD".
  shown=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
  version=$("$prefix/bin/velmora2" --version)
  version=${version#velmora2 }
  [[ $(tail -n 1 <<<"$shown") == "Velmora II $version "* && $shown != *BSD* ]] ||
    fail "$(basename "$page"): header or footer: $(head -n 1 <<<"$shown") / $(tail -n 1 <<<"$shown")"
done

echo "--- every message of the tools in each catalogue, the installed ones in use"
"$source_dir/tools/messages.sh" --check || fail "a catalogue lacks messages (tools/messages.sh)"
# The installed tools find the installed catalogue: Czech when asked for, else English.
for tool in velmora2-config velmora2-replay velmora2-launch; do
  for case in "cs Použití: $tool" "en Usage: $tool"; do
    read -r language expected <<<"$case"
    help=$(LANGUAGE=$language LC_ALL=C.UTF-8 "$prefix/bin/$tool" --help 2>&1)
    first=${help%%$'\n'*}
    [[ $first == "$expected "* || $first == "$expected" ]] ||
      fail "$tool --help under LANGUAGE=$language: $first"
  done
done

echo "--- the Debian package"
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$build"/velmora2_*.deb)
dpkg-deb -f "$deb" Package Version Depends Recommends Installed-Size
echo "size: $(stat -c %s "$deb") bytes, installed $(dpkg-deb -f "$deb" Installed-Size) KiB"
lintian --fail-on error --display-info "$deb" >"$work/lintian.log" 2>&1 || fail "lintian reports errors"
if [[ -s $work/lintian.log ]]; then
  echo "lintian:"
  sed 's/^/  /' "$work/lintian.log"
else
  echo "lintian: clean"
fi

echo "--- unpacked into a fresh folder"
unpacked=$work/unpacked
dpkg-deb -x "$deb" "$unpacked"
for tool in velmora2-config velmora2-replay velmora2-launch; do
  [[ $("$unpacked/usr/bin/$tool" --version) == "$tool $(dpkg-deb -f "$deb" Version)" ]] ||
    fail "$tool --version"
done
demo=$work/demo
mkdir -p "$demo"
cp "$unpacked/usr/share/velmora2/velmora2.cfg" "$demo/"
"$unpacked/usr/bin/velmora2-replay" --dir "$demo" --out "$work/shots" wait:1500 F10 a \
  >"$work/replay.out" || fail "the unpacked velmora2-replay does not run the demo"
grep -q "Konec \.\.\." "$work/replay.out" || fail "the demo did not end normally"
(cd "$demo" && "$unpacked/usr/bin/velmora2" </dev/null >"$work/no-display.out" 2>"$work/no-display.err") &&
  fail "velmora2 without a display ended with 0"
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  [[ $(cat "$work/no-display.err") == "velmora2: no display could be opened (DISPLAY is not set)" ]] ||
    fail "no display: standard error was: $(cat "$work/no-display.err")"
fi

exit "$status"
