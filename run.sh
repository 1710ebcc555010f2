#!/usr/bin/env bash
# ./run.sh            build and play (a window when a display is there, else a headless run)
# ./run.sh test       build and run every test
# ./run.sh bench      build and run the benchmarks
# ./run.sh services   build and run the game-services server on 127.0.0.1:8090 (SQLite in the data dir)
# ./run.sh web-build  build the browser site into build/web/site
# ./run.sh web        build the browser site and serve it on http://127.0.0.1:8080/ (or a free port)
# ./run.sh ARGS...    build and run the game with these arguments
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc 2>/dev/null || echo 2)
build() {
  local preset=$1
  ./scripts/setup.sh
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
}

case "${1:-}" in
  test)
    shift
    build default
    ./scripts/web-build.sh  # the browser site, for the browser tests
    ctest --preset default -j "$jobs" "$@"
    ;;
  bench)
    shift
    build default
    ./build/default/bench/orbalune_bench "$@"
    ;;
  services)
    shift
    build default
    data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/orbalune"
    mkdir -p -m 700 "$data_dir"
    exec ./build/default/orbalune-services --listen 127.0.0.1:8090 --db "$data_dir/services.db" "$@"
    ;;
  web-build)
    ./scripts/web-build.sh
    ;;
  web)
    shift
    ./scripts/web-build.sh
    exec python3 scripts/web-serve.py "$@"
    ;;
  "")
    build default
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      exec ./build/default/orbalune
    else
      echo "No display found: running 60 seconds of headless play instead." >&2
      exec ./build/default/orbalune --headless --seconds 60 --autostart
    fi
    ;;
  *)
    build default
    exec ./build/default/orbalune "$@"
    ;;
esac
