#!/usr/bin/env bash
# Every Korean text in src/ has a translation in each catalogue of data/po (none missing, none fuzzy).
set -euo pipefail
cd "$(dirname "$0")/.."
pot=$(mktemp --suffix=.pot)
trap 'rm -f "$pot"' EXIT
sources=$(git ls-files 'src/*.cpp' 'src/*.hpp' 2>/dev/null | grep -v '^src/app/autoplay/' ||
          find src -name '*.[ch]pp' -not -path 'src/app/autoplay/*' | sort)
# shellcheck disable=SC2086
xgettext --extract-all --from-code=UTF-8 --language=C++ --msgid-bugs-address= -o - $sources 2>/dev/null |
  msggrep --msgid --extended-regexp --regexp='[가-힣]' -o "$pot"
status=0
merged=$(mktemp --suffix=.po)
trap 'rm -f "$pot" "$merged"' EXIT
for po in data/po/*.po; do
  if ! msgcmp "$po" "$pot" 2>/dev/null; then
    msgmerge --quiet --no-fuzzy-matching -o "$merged" "$po" "$pot"
    echo "check-texts: $po has no translation for:" >&2
    msgattrib --untranslated --no-obsolete --no-wrap "$merged" | grep '^msgid ' | grep -v '^msgid ""$' >&2
    echo "check-texts: run scripts/update-texts.sh and translate them" >&2
    status=1
  fi
done
exit $status
