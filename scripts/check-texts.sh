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
for po in data/po/*.po; do
  if ! msgcmp "$po" "$pot"; then
    echo "check-texts: $po lacks the texts above: run scripts/update-texts.sh and translate them" >&2
    status=1
  fi
done
exit $status
