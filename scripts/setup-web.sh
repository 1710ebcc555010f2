#!/usr/bin/env bash
# Installs the browser toolchain and test browser from Debian, and builds the libraries the browser
# build links (SDL2, FreeType, SDL2_ttf from Debian's source packages) into build/web/deps once;
# they are reused while their versions and this script stay the same.
#
#   scripts/setup-web.sh          packages, compiler set-up and libraries
#   scripts/setup-web.sh --env    prints the environment lines the browser build needs (for eval)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
web=$root/build/web
deps=$web/deps

env_lines() {
  echo "export EM_CONFIG='$web/emscripten/config'"
  echo "export EM_CACHE='$web/emscripten/cache'"
  echo "export NODE_PATH='/usr/share/nodejs'"
}
if [ "${1:-}" = "--env" ]; then env_lines; exit 0; fi

# --- Debian packages -------------------------------------------------------------------------------
packages=(
  emscripten                       # emcc, clang, lld and binaryen for wasm32
  chromium chromium-driver python3-selenium   # the browser tests: the system browser, driven headless
  fonttools                        # pyftsubset cuts the Korean font down to the characters the game shows
  libfmt-dev libfast-float-dev     # number text on both targets (header-only)
  nlohmann-json3-dev               # JSON (header-only)
  libtomlplusplus-dev libcli11-dev fonts-nanum
  cmake make python3 xz-utils bzip2
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then sudo "$@"
  else echo "setup-web: run as root: $*" >&2; return 1; fi
}
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup-web: installing ${missing[*]}" >&2
  if ! as_root apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"; then
    as_root apt-get -o DPkg::Lock::Timeout=600 update
    as_root apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
  fi
fi

# --- The compiler's writable configuration and cache ------------------------------------------------
# Debian's emscripten ships a frozen cache; a writable copy lets it build what it misses.
if [ ! -f "$web/emscripten/config" ] || [ ! -f "$web/emscripten/cache/.copied" ]; then
  echo "setup-web: making a writable copy of the compiler's cache" >&2
  rm -rf "$web/emscripten"
  mkdir -p "$web/emscripten"
  sed 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten >"$web/emscripten/config"
  cp -a /usr/share/emscripten/cache "$web/emscripten/cache"
  touch "$web/emscripten/cache/.copied"
fi
eval "$(env_lines)"

# --- Header-only libraries from Debian's packages, onto the browser build's include path ---------------
mkdir -p "$deps/include"
for h in fmt fast_float toml++ CLI nlohmann; do
  [ -d "/usr/include/$h" ] && rm -rf "$deps/include/$h" && cp -r "/usr/include/$h" "$deps/include/$h"
done

# --- Library sources from Debian's source packages ---------------------------------------------------
sdl_version=2.26.5
ttf_version=2.20.1
ft_version=2.12.1
recipe=1  # raise when the way the libraries are built changes
stamp="sdl2 $sdl_version ttf $ttf_version freetype $ft_version recipe $recipe"
if [ -f "$deps/prefix/.stamp" ] && [ "$(cat "$deps/prefix/.stamp")" = "$stamp" ]; then
  exit 0
fi

src=$deps/src
mkdir -p "$src"
have_tarball() { compgen -G "$src/$1" >/dev/null; }
if ! have_tarball "libsdl2_${sdl_version}*.orig.tar.*" || ! have_tarball "libsdl2-ttf_${ttf_version}*.orig.tar.*" \
   || ! have_tarball "freetype_${ft_version}*.orig.tar.*"; then
  if ! apt-get source --print-uris libsdl2 >/dev/null 2>&1; then
    echo "setup-web: adding Debian's source entries" >&2
    as_root sh -c 'for f in /etc/apt/sources.list.d/*.sources; do
        grep -q "^Types: deb$" "$f" || continue
        out="/etc/apt/sources.list.d/$(basename "$f" .sources)-src.sources"
        [ -f "$out" ] || sed "s/^Types: deb$/Types: deb-src/" "$f" >"$out"
      done
      if [ -f /etc/apt/sources.list ] && grep -q "^deb " /etc/apt/sources.list \
         && ! grep -q "^deb-src " /etc/apt/sources.list; then
        sed -n "s/^deb /deb-src /p" /etc/apt/sources.list >/etc/apt/sources.list.d/orbalune-src.list
      fi'
    as_root apt-get -o DPkg::Lock::Timeout=600 update
  fi
  (cd "$src" && apt-get source --download-only "libsdl2=${sdl_version}+dfsg-1" "libsdl2-ttf=${ttf_version}+dfsg-2" \
       "freetype=${ft_version}+dfsg-5+deb12u4" 2>/dev/null \
     || apt-get source --download-only libsdl2 libsdl2-ttf freetype)
fi

unpack() {  # unpack TARBALL-GLOB into DIR (fresh)
  local tarball dir=$2
  tarball=$(ls "$src"/$1 | grep -v '\.asc$' | head -1)
  rm -rf "$dir" && mkdir -p "$dir"
  tar -xf "$tarball" -C "$dir" --strip-components=1
}
jobs=${ORBALUNE_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 8 ] && jobs=8
prefix=$deps/prefix
rm -rf "$prefix" "$deps/build"
mkdir -p "$deps/build"

echo "setup-web: building SDL2 $sdl_version for the browser (its configure step takes minutes)" >&2
unpack "libsdl2_${sdl_version}*.orig.tar.*" "$deps/build/SDL2-src"
emcmake cmake -S "$deps/build/SDL2-src" -B "$deps/build/SDL2" -DCMAKE_BUILD_TYPE=Release \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >"$deps/build/SDL2.log" 2>&1 \
  || { tail -30 "$deps/build/SDL2.log" >&2; exit 1; }
emmake make -C "$deps/build/SDL2" -j "$jobs" install >>"$deps/build/SDL2.log" 2>&1 \
  || { tail -30 "$deps/build/SDL2.log" >&2; exit 1; }

echo "setup-web: building FreeType $ft_version" >&2
unpack "freetype_${ft_version}*.orig.tar.*" "$deps/build/freetype-src"
emcmake cmake -S "$deps/build/freetype-src" -B "$deps/build/freetype" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DCMAKE_INSTALL_PREFIX="$prefix" >"$deps/build/freetype.log" 2>&1 \
  || { tail -30 "$deps/build/freetype.log" >&2; exit 1; }
emmake make -C "$deps/build/freetype" -j "$jobs" install >>"$deps/build/freetype.log" 2>&1 \
  || { tail -30 "$deps/build/freetype.log" >&2; exit 1; }

echo "setup-web: building SDL2_ttf $ttf_version" >&2
unpack "libsdl2-ttf_${ttf_version}*.orig.tar.*" "$deps/build/SDL2_ttf-src"
emcmake cmake -S "$deps/build/SDL2_ttf-src" -B "$deps/build/SDL2_ttf" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -Dfreetype_DIR="$prefix/lib/cmake/freetype" -DCMAKE_INSTALL_PREFIX="$prefix" >"$deps/build/SDL2_ttf.log" 2>&1 \
  || { tail -30 "$deps/build/SDL2_ttf.log" >&2; exit 1; }
emmake make -C "$deps/build/SDL2_ttf" -j "$jobs" install >>"$deps/build/SDL2_ttf.log" 2>&1 \
  || { tail -30 "$deps/build/SDL2_ttf.log" >&2; exit 1; }

echo "$stamp" >"$prefix/.stamp"
echo "setup-web: libraries ready in $prefix" >&2
