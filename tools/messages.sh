#!/usr/bin/env bash
# The tools' messages: po/velmora2.pot from the sources, each po/LANG.po
# merged with it (--update), or checked to translate every message (--check).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:---check}
pot=$(mktemp)
trap 'rm -f "$pot" "$pot".*' EXIT
xgettext --from-code=UTF-8 -k -kTr -kTrLater -kTrCount:1,2 -L C++ -o "$pot.cpp" \
  tools/velmora2_config.cpp tools/config_file.cpp tools/velmora2_replay.cpp tools/command_line.cpp \
  src/hosts/scripted/scripted_host.cpp src/hosts/win32/velmora2_launch.cpp
xgettext --from-code=UTF-8 -k -ksay -L Shell -o "$pot.sh" packaging/velmora2-launch.sh
sed -i 's/charset=CHARSET/charset=UTF-8/' "$pot.cpp" "$pot.sh"
msgcat --no-location "$pot.cpp" "$pot.sh" -o "$pot"

status=0
for po in po/*.po; do
  case $mode in
    --update) msgmerge --quiet --update --no-location --backup=none "$po" "$pot" ;;
    --check)
      # Every message there and translated (msgcmp counts an untranslated
      # one as missing), none of them fuzzy.
      msgcmp "$po" "$pot" || status=1
      fuzzy=$(msgattrib --only-fuzzy --no-obsolete "$po" | grep -c '^msgid' || true)
      [[ $fuzzy -eq 0 ]] || { echo "$po: $fuzzy fuzzy messages" >&2; status=1; }
      ;;
    *)
      echo "usage: tools/messages.sh [--check|--update]" >&2
      exit 64
      ;;
  esac
done
exit "$status"
