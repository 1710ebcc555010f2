#!/usr/bin/env bash
# Makes the Debian package from a built tree and checks it as a packager and a player would: its
# fields and files (dpkg-deb; the program in /usr/games, where Debian keeps games), lintian's errors
# (where lintian is installed), the desktop entry and the AppStream metainfo (desktop-file-validate,
# appstreamcli, where installed), the manual page, and the game unpacked into a scratch root playing
# with no source tree to lean on. The same cpack run makes orbalune-services' package: its fields and
# files, its systemd unit (systemd-analyze, where installed), and the unpacked server backing up a
# database.
#   scripts/check-package.sh [BUILD_DIR [OUT_DIR]]     (default build/default, BUILD_DIR/package)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/default}" && pwd)
out=${2:-$build/package}
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
fail() { echo "check-package: $*" >&2; exit 1; }

cmake --build "$build" --target orbalune orbalune-services orbalune_desktop_files >/dev/null
(cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >cpack.log 2>&1) ||
  { cat "$out/cpack.log" >&2; fail "cpack failed"; }
debs=("$out"/orbalune_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no orbalune_*.deb"
deb=${debs[0]}
echo "package: $(basename "$deb") ($(stat -c %s "$deb") bytes)"

# Fields: the libraries the binary links and the Korean font.
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for p in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libpng16-16 libfontconfig1 libstdc++6 libc6 fonts-nanum; do
  [[ ", $depends," == *", $p"[\ ,]* ]] || fail "Depends lacks $p"
done
[ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "the section is not games"

# Files: the layout of a desktop game.
contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
for f in ./usr/games/orbalune ./usr/share/orbalune/scene.toml ./usr/share/man/man6/orbalune.6.gz \
         ./usr/share/doc/orbalune/copyright ./usr/share/doc/orbalune/changelog.gz \
         ./usr/share/doc/orbalune/README.md.gz; do
  grep -qxF "$f" <<<"$contents" || fail "the package lacks $f"
done
grep -q '^\./usr/share/applications/.*\.desktop$' <<<"$contents" || fail "the package has no desktop entry"
grep -q '^\./usr/share/metainfo/.*\.metainfo\.xml$' <<<"$contents" || fail "the package has no metainfo"
for size in 16 32 48 64 128 256; do
  grep -q "^\./usr/share/icons/hicolor/${size}x${size}/apps/.*\.png$" <<<"$contents" || fail "no ${size}x${size} icon"
done

root=$out/root
dpkg-deb -x "$deb" "$root"
desktop=$(ls "$root"/usr/share/applications/*.desktop)
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $(basename "$desktop")"
  echo "desktop-file-validate: ok"
else
  echo "desktop-file-validate: not installed, skipped"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refuses $(basename "$metainfo")"
else
  echo "appstreamcli: not installed, skipped"
fi
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$root/usr/share/icons/hicolor/256x256/apps/$icon.png" ] || fail "the desktop entry's icon $icon is not installed"
if command -v man >/dev/null; then
  warnings=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/orbalune.6.gz" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
  MANWIDTH=80 man -l "$root/usr/share/man/man6/orbalune.6.gz" 2>/dev/null | grep -q -- '--screenshot' ||
    fail "the manual page does not list --screenshot"
  echo "manual page: ok"
fi

# The unpacked game plays from its own share/orbalune, whatever the current directory.
mkdir -p "$out/run"
(cd "$out/run" && env -i PATH=/usr/bin:/bin HOME="$out/run" "$root/usr/games/orbalune" --headless --seconds 30 \
   --autostart --data-dir "$out/run/data" --screenshot shot.png --summary summary.json >run.log 2>&1) ||
  { cat "$out/run/run.log" >&2; fail "the unpacked game did not run"; }
shot_bytes=$(stat -c %s "$out/run/shot.png")
[ "$shot_bytes" -lt 1000000 ] || fail "the screenshot takes $shot_bytes bytes"
grep -q '"GameStart": true' "$out/run/summary.json" || fail "the unpacked game did not start its run"
echo "unpacked game: ran 30 s, screenshot $shot_bytes bytes"

if command -v lintian >/dev/null; then
  lintian --fail-on error --suppress-tags-from-file /dev/null "$deb" || fail "lintian reports errors"
  echo "lintian: no errors"
else
  echo "lintian: not installed, skipped"
fi
services_debs=("$out"/orbalune-services_*.deb)
[ -f "${services_debs[0]}" ] || fail "cpack made no orbalune-services_*.deb"
sdeb=${services_debs[0]}
echo "package: $(basename "$sdeb") ($(stat -c %s "$sdeb") bytes)"
sdepends=$(dpkg-deb --field "$sdeb" Depends)
echo "Depends: $sdepends"
for p in libpq5 libsqlite3-0 libsodium23; do
  [[ ", $sdepends," == *", $p"[\ ,]* ]] || fail "orbalune-services' Depends lacks $p"
done
[[ ", $sdepends," != *"fonts-nanum"* ]] || fail "orbalune-services depends on the game's font"
scontents=$(dpkg-deb --contents "$sdeb" | awk '{print $NF}')
for f in ./usr/bin/orbalune-services ./lib/systemd/system/orbalune-services.service ./etc/orbalune/services.toml \
         ./usr/share/doc/orbalune-services/copyright ./usr/share/doc/orbalune-services/changelog.gz \
         ./usr/share/doc/orbalune-services/haproxy.cfg; do
  grep -qxF "$f" <<<"$scontents" || fail "orbalune-services' package lacks $f"
done
! grep -q 'usr/games' <<<"$scontents" || fail "orbalune-services' package has the game in it"
sroot=$out/services-root
dpkg-deb -x "$sdeb" "$sroot"
dpkg-deb --ctrl-tarfile "$sdeb" | tar -xO ./conffiles | grep -qxF /etc/orbalune/services.toml ||
  fail "services.toml is not a conffile"
if command -v systemd-analyze >/dev/null; then
  unit=$out/unit/orbalune-services.service
  mkdir -p "$out/unit"
  sed "s|/usr/bin/orbalune-services|$sroot/usr/bin/orbalune-services|" "$sroot/lib/systemd/system/orbalune-services.service" >"$unit"
  systemd-analyze verify "$unit" || fail "systemd-analyze refuses the unit"
  echo "systemd-analyze verify: ok"
fi
# The unpacked server reads its settings from a config file and backs a database up.
mkdir -p "$out/services"
sed "s|/var/lib/orbalune-services/services.db|$out/services/services.db|" "$sroot/etc/orbalune/services.toml" \
  >"$out/services/services.toml"
: >"$out/services/services.db"
env -i PATH=/usr/bin:/bin "$sroot/usr/bin/orbalune-services" --config "$out/services/services.toml" \
  restore /dev/null >/dev/null 2>&1 && fail "the unpacked server restored from an empty file"
env -i PATH=/usr/bin:/bin "$sroot/usr/bin/orbalune-services" --config "$out/services/services.toml" \
  backup "$out/services/copy.db" >"$out/services/backup.log" 2>&1 || { cat "$out/services/backup.log" >&2; fail "the unpacked server did not back up"; }
echo "unpacked server: config file read, database backed up"
if command -v lintian >/dev/null; then
  lintian --fail-on error --suppress-tags-from-file /dev/null "$sdeb" || fail "lintian reports errors in orbalune-services"
fi
echo "check-package: ok"
