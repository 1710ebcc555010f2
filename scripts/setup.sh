#!/usr/bin/env bash
# Installs the Debian packages that building, testing and playing need, when they are missing.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libsdl2-dev libsdl2-ttf-dev libtomlplusplus-dev libcli11-dev
  libfmt-dev libfast-float-dev  # number text with the same digits on every target (header-only)
  libpng-dev libfontconfig-dev nlohmann-json3-dev   # PNG files, finding the Korean font, JSON
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-nanum
  libcpp-httplib-dev nlohmann-json3-dev  # game services: HTTP with JSON, client and server
  libsodium-dev libsqlite3-dev libpq-dev postgresql  # the server: password hashes and tokens, its databases
  haproxy  # the example proxy in front of two server instances, and its test
  libboost-dev libssl-dev  # the server's HTTP core (Beast on Asio, header-only) and its TLS
  gettext  # msgfmt checks the translations at build time; xgettext and msgcmp in a test
  xvfb xdotool x11-apps x11-utils xfonts-base  # the real-window tests: a virtual display, a pointer that
                                              # clicks, xwd and xwininfo to look, the fonts of its message boxes
  dpkg-dev lintian desktop-file-utils appstream man-db  # the Debian package and its checks
)
# Extra packages for some test and tool paths; they are installed when asked for (e.g. "clang").
packages+=(${ORBALUNE_EXTRA_PACKAGES:-})

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  run_as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run_as_root=(sudo)
elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
  run_as_root=(sudo)
else
  echo "setup: these Debian packages are missing: ${missing[*]}" >&2
  echo "setup: install them as root with: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
install=(apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends)
if ! "${run_as_root[@]}" "${install[@]}" "${missing[@]}"; then
  "${run_as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update
  "${run_as_root[@]}" "${install[@]}" "${missing[@]}"
fi
