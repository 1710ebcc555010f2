#!/usr/bin/env bash
# Two versions of the game side by side: builds each with the same flags (RelWithDebInfo, the
# benchmarks only) in its own scratch worktree under build/compare/, then runs their benchmarks
# alternated (old, new, new, old, ...) on one pinned core and prints, for every figure, the median of
# each and how many times better the new one is (above 1: better; times are better lower, speeds and
# hours played exactly better higher). A tool to quote, not a test: nothing here passes or fails.
#
#   bench/compare.sh OLD NEW [ROUNDS]        e.g. bench/compare.sh 0f5243f HEAD 5
#
# OLD and NEW are commits (anything git rev-parse reads), or the path of an orbalune_bench binary
# already built. ROUNDS (default 5) runs of each. FILTER picks the benchmarks (a regular expression
# for --benchmark_filter; default the headless play, the fixed step and the start-up); CORE the core
# both run on (default 3; pick one the machine leaves idle); JOBS the build's parallel jobs (default 8).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

[ $# -ge 2 ] || { sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
old=$1 new=$2 rounds=${3:-5}
filter=${FILTER:-'HeadlessSpeed|FixedStep/|FixedStep_Growth|FixedStep_Heaviest|StartUp'}
core=${CORE:-3}
jobs=${JOBS:-8}
command -v python3 >/dev/null || { echo "compare: python3 is needed to read the figures" >&2; exit 1; }

# The bench binary of a version: a path as given, else the commit built in build/compare/SLOT (one
# worktree per slot, checked out again for another commit, so a rebuild compiles only what differs).
bench_of() {
  local what=$1 slot=$2
  if [ -f "$what" ] && [ -x "$what" ]; then
    realpath "$what"
    return
  fi
  local commit tree=$root/build/compare/$slot
  commit=$(git rev-parse --verify --quiet "$what^{commit}") \
    || { echo "compare: '$what' is neither a commit nor a built orbalune_bench" >&2; exit 1; }
  if [ ! -d "$tree" ]; then
    git worktree add --detach --quiet "$tree" "$commit" >&2
  else
    git -C "$tree" checkout --detach --quiet "$commit" >&2
  fi
  echo "compare: building $slot at $(git log -1 --format='%h %s' "$commit" | cut -c1-70)" >&2
  cmake -S "$tree" -B "$tree/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBALUNE_BUILD_TESTS=OFF \
    -DORBALUNE_BUILD_BENCH=ON >"$tree/cmake.log" 2>&1 || { tail -20 "$tree/cmake.log" >&2; exit 1; }
  cmake --build "$tree/build" -j "$jobs" --target orbalune_bench >"$tree/build.log" 2>&1 \
    || { grep -v '^\[' "$tree/build.log" | tail -30 >&2; exit 1; }
  echo "$tree/build/bench/orbalune_bench"
}

old_bench=$(bench_of "$old" old)
new_bench=$(bench_of "$new" new)

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
run() {
  local side=$1 bench=$2 round=$3
  echo "compare: round $round, $side" >&2
  taskset -c "$core" "$bench" --benchmark_filter="$filter" --benchmark_format=json \
    >"$results/$side-$round.json" 2>"$results/$side-$round.log" \
    || { tail -20 "$results/$side-$round.log" >&2; exit 1; }
}
for ((round = 1; round <= rounds; ++round)); do
  if ((round % 2)); then run old "$old_bench" "$round"; run new "$new_bench" "$round"
  else run new "$new_bench" "$round"; run old "$old_bench" "$round"; fi
done

python3 - "$results" "$old" "$new" "$core" "$rounds" <<'PY'
import json, pathlib, statistics, sys
results, old, new, core, rounds = pathlib.Path(sys.argv[1]), *sys.argv[2:]
# Figures where more is better; every other figure is a time, a size or a count, better smaller.
HIGHER = ("x_real_time", "exact_h")
# Figures that describe the scene played, not the speed: shown, not compared.
NEUTRAL = ("in_play", "mobs")
SKIP = {"iterations", "repetitions", "repetition_index", "threads", "family_index",
        "per_family_instance_index", "cpu_time"}

def figures(side):
    out = {}
    for path in sorted(results.glob(f"{side}-*.json")):
        for b in json.loads(path.read_text())["benchmarks"]:
            for key, value in b.items():
                if key in SKIP or not isinstance(value, (int, float)) or isinstance(value, bool):
                    continue
                name = b["name"] + " " + (f"{key} ({b.get('time_unit', '')})" if key == "real_time" else key)
                out.setdefault(name, []).append(float(value))
    return out

a, b = figures("old"), figures("new")
print(f"old {old}, new {new}: medians of {rounds} alternated runs on core {core}")
width = max(len(n) for n in a) if a else 20
print(f"{'figure':<{width}}  {'old':>12}  {'new':>12}  {'better':>7}")
for name in a:
    if name not in b:
        continue
    x, y = statistics.median(a[name]), statistics.median(b[name])
    figure = name.split(" ")[1]
    higher = figure.startswith(HIGHER)
    if figure in NEUTRAL:
        gain = ""
    elif x == y:
        gain = "1.00"
    elif (y if higher else x) == 0 or (x if higher else y) == 0:
        gain = "-"
    else:
        gain = f"{(y / x if higher else x / y):.2f}"
    print(f"{name:<{width}}  {x:>12.4g}  {y:>12.4g}  {gain:>7}")
only = sorted(set(b) - set(a))
if only:
    print("new only: " + ", ".join(f"{n} {statistics.median(b[n]):.4g}" for n in only))
PY
