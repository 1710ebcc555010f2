#!/usr/bin/env bash
# Builds the fuzz targets (clang, the 'fuzz' preset) and runs one for a bounded time.
#   scripts/fuzz.sh [TARGET] [SECONDS]      default: SaveRecordFuzz for 600 s
# Targets: SaveRecordFuzz (cloud-record reader), PrefStoreFuzz (preference store file), WarpEntryFuzz
# (warp window entry), SceneDataFuzz (data-file loader).
# The corpus grows in build/fuzz/corpus/TARGET (seeded from fuzz/corpus/); crashes, hangs (an input
# that takes over 10 s) and other findings land in build/fuzz/artifacts/TARGET-*.
# JOBS sets the build's parallelism (default 8).
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:-SaveRecordFuzz}
seconds=${2:-600}
case "$target" in
  SaveRecordFuzz) seeds=fuzz/corpus/save_record dict=fuzz/save_record.dict ;;
  PrefStoreFuzz) seeds=fuzz/corpus/pref_store dict=fuzz/pref_store.dict ;;
  WarpEntryFuzz) seeds=fuzz/corpus/warp_entry dict=fuzz/warp_entry.dict ;;
  SceneDataFuzz) seeds=fuzz/corpus/scene_data dict=fuzz/scene_data.dict ;;
  *) echo "fuzz.sh: unknown target '$target' (see the list at the top of $0)" >&2; exit 2 ;;
esac

ORBALUNE_EXTRA_PACKAGES="clang libclang-rt-dev" scripts/setup.sh  # clang and libFuzzer
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${JOBS:-8}" --target "$target"

corpus=build/fuzz/corpus/$target
artifacts=build/fuzz/artifacts/$target-
mkdir -p "$corpus" build/fuzz/artifacts
# The loader is fuzzed from the data file as it stands now, besides the committed compact seed.
if [ "$target" = SceneDataFuzz ]; then cp data/scene.toml "$corpus/current-scene.toml"; fi
exec "build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 -dict="$dict" \
  -artifact_prefix="$artifacts" "$corpus" "$seeds"
