#!/usr/bin/env bash
# Builds the browser site into build/web/site: the page, the game (game.js + game.wasm), the scene data,
# the Korean font cut to the characters the game can show, the icons (painted by the game's own art),
# the manifest and the service worker with the list of files it keeps for offline play.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${ORBALUNE_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 8 ] && jobs=8

scripts/setup-web.sh
eval "$(scripts/setup-web.sh --env)"

echo "web-build: compiling the game for the browser" >&2
emcmake cmake -S . -B build/web/cmake -DCMAKE_BUILD_TYPE=Release -DORBALUNE_WERROR=ON >build/web/cmake.log 2>&1 \
  || { tail -30 build/web/cmake.log >&2; exit 1; }
emmake make -C build/web/cmake -j "$jobs" --no-print-directory >build/web/make.log 2>&1 \
  || { grep -v "^\[" build/web/make.log | tail -40 >&2; echo "web-build: the browser build failed" >&2; exit 1; }

# The icons come from the desktop build's painter (the same art code as the game's pictures).
./scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target orbalune_icons >/dev/null

site=build/web/site
stage=build/web/site.new
rm -rf "$stage" && mkdir -p "$stage"
cp web/index.html web/page-texts.js web/dialog.js web/orbalune.js web/backup.js web/account.js web/manifest.webmanifest "$stage/"
cp build/web/cmake/game.js build/web/cmake/game.wasm "$stage/"
cp data/scene.toml "$stage/scene.toml"
./build/default/orbalune_icons "$stage"
python3 scripts/png-squeeze.py "$stage"/icon-*.png

# Every character the game can draw: its sources' and its data's text, and printable ASCII.
python3 - "$stage/chars.txt" <<'PY'
import pathlib, sys
chars = {chr(c) for c in range(0x20, 0x7f)}
# The page hands the game a few texts of its own (web/*.js); data/po holds the other languages.
for pattern in ("src/**/*.cpp", "src/**/*.hpp", "data/*.toml", "data/po/*.po", "web/*.js"):
    for path in pathlib.Path(".").glob(pattern):
        chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) >= 0xa0)
pathlib.Path(sys.argv[1]).write_text("".join(sorted(chars)), encoding="utf-8")
PY
font=/usr/share/fonts/truetype/nanum/NanumSquareRoundR.ttf
[ -f "$font" ] || font=/usr/share/fonts/truetype/nanum/NanumGothic.ttf
pyftsubset "$font" --text-file="$stage/chars.txt" --output-file="$stage/font.ttf" --layout-features='*' 2>/dev/null
rm "$stage/chars.txt"

# The service worker's list and version: a new build is a new cache.
python3 - "$stage" <<'PY'
import hashlib, json, pathlib, sys
stage = pathlib.Path(sys.argv[1])
files = sorted(p.name for p in stage.iterdir() if p.is_file())
digest = hashlib.sha256()
for name in files:
    digest.update(name.encode() + b"\0" + (stage / name).read_bytes())
sw = pathlib.Path("web/sw.js").read_text(encoding="utf-8")
listed = ["./"] + files
sw = sw.replace("__VERSION__", digest.hexdigest()[:16]).replace("__FILES__", json.dumps(listed))
(stage / "sw.js").write_text(sw, encoding="utf-8")
PY
rm -rf "$site" && mv "$stage" "$site"
total=$(du -cb "$site"/* | tail -1 | cut -f1)
echo "web-build: site in $site ($((total / 1024)) KiB)" >&2
