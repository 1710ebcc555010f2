#!/usr/bin/env bash
# Builds a fresh clone of the committed tree in every build type with GCC and in the default one with
# clang, warnings as errors, and says how each went. Not part of ./run.sh test (it takes a while).
#   scripts/check-builds.sh [OUT_DIR]          (default build/check-builds; JOBS=N sets -j, default 8)
set -euo pipefail
cd "$(dirname "$0")/.."
ORBALUNE_EXTRA_PACKAGES="clang ${ORBALUNE_EXTRA_PACKAGES:-}" ./scripts/setup.sh
out=${1:-build/check-builds}
jobs=${JOBS:-8}
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
git clone -q --no-local . "$out/src"
echo "commit $(git -C "$out/src" rev-parse --short HEAD)"

failed=0
check() {  # NAME COMPILER BUILD_TYPE
  local name=$1 compiler=$2 type=$3 start=$SECONDS
  if cmake -S "$out/src" -B "$out/$name" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE="$type" \
       -DORBALUNE_WERROR=ON >"$out/$name.log" 2>&1 &&
     cmake --build "$out/$name" -j "$jobs" >>"$out/$name.log" 2>&1 &&
     "$out/$name/orbalune" --headless --seconds 5 --autostart >>"$out/$name.log" 2>&1; then
    printf '%-22s ok      %4d s\n' "$name" $((SECONDS - start))
  else
    printf '%-22s FAILED  %4d s  (see %s)\n' "$name" $((SECONDS - start)) "$out/$name.log"
    grep -m 5 -E 'error|warning' "$out/$name.log" || true
    failed=1
  fi
}
check gcc-Release g++ Release
check gcc-Debug g++ Debug
check gcc-RelWithDebInfo g++ RelWithDebInfo
check gcc-MinSizeRel g++ MinSizeRel
check clang-RelWithDebInfo clang++ RelWithDebInfo
exit $failed
