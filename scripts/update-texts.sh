#!/usr/bin/env bash
# Gathers the game's own words (every Korean text in src/) into data/po/orbalune.pot, the template a
# translator starts from, and merges it into each language's catalogue: new texts arrive untranslated,
# texts the code no longer has are kept as obsolete ("#~") for reuse.
set -euo pipefail
cd "$(dirname "$0")/.."

pot=data/po/orbalune.pot
sources=$(git ls-files 'src/*.cpp' 'src/*.hpp' | grep -v '^src/app/autoplay/')
# Every string literal, then the ones holding Hangul: the game writes its words in place, in Korean.
# shellcheck disable=SC2086
xgettext --extract-all --from-code=UTF-8 --language=C++ --add-location=file --sort-by-file --no-wrap \
  --package-name=orbalune --msgid-bugs-address= -o - $sources 2>/dev/null |
  msggrep --msgid --extended-regexp --regexp='[가-힣]' --no-wrap |
  sed '1,/^msgid ""/{/^#:/d}' >"$pot"
for po in data/po/*.po; do
  msgmerge --quiet --update --backup=none --no-wrap "$po" "$pot"
done
echo "update-texts: $(grep -c '^msgid' "$pot") texts in $pot"
