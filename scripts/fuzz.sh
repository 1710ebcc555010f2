#!/usr/bin/env bash
# Builds the fuzz targets (clang, the 'fuzz' preset) and runs one for a bounded time.
#   scripts/fuzz.sh [TARGET] [SECONDS]      default: SaveRecordFuzz for 600 s
# The corpus grows in build/fuzz/corpus/TARGET (seeded from fuzz/corpus/); crashes land in
# build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:-SaveRecordFuzz}
seconds=${2:-600}
case "$target" in
  SaveRecordFuzz) seeds=fuzz/corpus/save_record dict=fuzz/save_record.dict ;;
  *) echo "fuzz.sh: unknown target '$target'" >&2; exit 2 ;;
esac

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${JOBS:-8}" --target "$target"

corpus=build/fuzz/corpus/$target
artifacts=build/fuzz/artifacts/
mkdir -p "$corpus" "$artifacts"
exec "build/fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -dict="$dict" \
  -artifact_prefix="$artifacts" "$corpus" "$seeds"
