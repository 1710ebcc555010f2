#!/usr/bin/env bash
# Soak: plays SOAK_HOURS (default 8) simulated hours headless from a fresh data directory with the
# sanitize preset's build (AddressSanitizer + UndefinedBehaviorSanitizer, no recovery). The game checks
# itself every simulated hour (--check-every 3600: objects, resident memory, caps, the store on disk
# against the running state) and prints a line per check. Afterwards `orbalune prefs show` must give
# the summary's state back. Fails on any failed check, any sanitizer report or a non-zero exit.
#   scripts/soak.sh                 8 hours, autoplay when the build has it, else the soak script below
#   SOAK_HOURS=1 scripts/soak.sh    a shorter soak
# Files stay in build/soak/ (output, stderr, summary, the script used).
set -euo pipefail
cd "$(dirname "$0")/.."

hours=${SOAK_HOURS:-8}
seconds=$((hours * 3600))
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j"${JOBS:-8}" --target orbalune >/dev/null
bin=build/sanitize/orbalune

out=build/soak
rm -rf "$out"
mkdir -p "$out"
data=$out/data

# The input: the autoplayer when this build has it; else a script that does what a patient player
# does without looking: aims around, moves on a little now and then and warps back to Earth, and every
# 20 s opens the menu, buys what it can in each row, breaks a rock, fires both skills and takes any
# quest offered.
if "$bin" --help | grep -q -- '--autoplay'; then
  input=(--autoplay)
else
  script=$out/soak-script.txt
  awk -v seconds="$seconds" 'BEGIN {
    print "0 press GMMove.MainStart"; print "0 press GMMove.CartoonStart"
    # Half an hour at Earth to buy the first levels, then 45 s farther out every quarter of an hour, and
    # every two hours the warp back to Earth: the distance rises and falls without a feedback loop.
    for (t = 1800; t < seconds; t += 900) { printf "%d press GMMove.MoveUp\n", t; printf "%d press GMMove.MoveStop\n", t + 45 }
    for (t = 7200; t < seconds; t += 7200) printf "%d.5 press GMMove.WarpEarth\n", t
    split("A B C D E F G H I J K L M N O P", addon, " ")
    for (t = 5; t < seconds; t += 20) {
      printf "%d pointer %.1f %.1f\n", t, 20 * cos(t / 7), 20 * sin(t / 7)
      printf "%d press PlayerMove.ShopOpen\n", t
      printf "%d.2 press StoneMove.UpgradeShop\n", t
      printf "%d.3 press PlayerMove.BasicUp100\n", t
      for (i = 1; i <= 16; ++i) printf "%d.3 press PlayerMove.Add%sUp100\n", t, addon[i]
      printf "%d.5 press StoneMove.SuperShop\n", t
      split("A B C D E", sup, " ")
      for (i = 1; i <= 5; ++i) printf "%d.5 press PlayerMove.Sup%sUp\n", t, sup[i]
      printf "%d.7 press StoneMove.StoneShop\n", t
      printf "%d.8 press StoneMove.StartHammer\n", t
      printf "%d.9 press StoneMove.OKOneShot\n", t
      printf "%d.95 press PlayerMove.ShopClose\n", t
      printf "%d press PlayerMove.BigBangAct\n", t + 10
      printf "%d press PlayerMove.BarrierAct\n", t + 10
      printf "%d press GMMove.DoMarse\n", t + 11
      printf "%d press GMMove.QuestEnd\n", t + 12
    }
  }' > "$script"
  input=(--script "$script")
fi

# A small quarantine (freed memory AddressSanitizer holds back to catch late uses) fills within the
# first simulated hour, so that the resident memory the checks compare is the game's own.
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1:quarantine_size_mb=16}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
echo "soak: $hours simulated hours with ${input[0]} (output in $out)"
start=$(date +%s.%N)
status=0
"$bin" --headless --seconds "$seconds" --seed 1 --data-dir "$data" --check-every 3600 "${input[@]}" \
  --summary "$out/summary.json" > "$out/stdout" 2> "$out/stderr" || status=$?
end=$(date +%s.%N)
cat "$out/stdout"
awk -v s="$start" -v e="$end" 'BEGIN { printf "soak: wall time %.1f s\n", e - s }'

fail() { echo "soak: FAILED: $*" >&2; exit 1; }
if grep -qE 'Sanitizer|runtime error:' "$out/stderr"; then
  grep -E -A20 'Sanitizer|runtime error:' "$out/stderr" | head -60 >&2
  fail "a sanitizer reported (see $out/stderr)"
fi
[ "$status" -eq 0 ] || { tail -20 "$out/stderr" >&2; fail "the game exited with $status"; }
checks=$(grep -c '^check ' "$out/stdout" || true)
[ "$checks" -eq "$hours" ] || fail "$checks hourly checks ran, $hours expected"

# The store read back from disk by the prefs tool against the final state in the summary.
"$bin" prefs show --data-dir "$data" > "$out/prefs.json"
value() { sed -n "s/^  \"$2\": \"\{0,1\}\([^\",]*\)\"\{0,1\},\{0,1\}$/\1/p" "$1" | head -1; }
compare() {
  local stored shown
  stored=$(value "$out/prefs.json" "$1")
  shown=$(value "$out/summary.json" "$2")
  [ -n "$stored" ] && [ "$stored" = "$shown" ] || fail "prefs show has $1 = '$stored', the summary $2 = '$shown'"
}
compare SMoney Money
for key in PowerStone Stone BasicLevel KillStones LightYear BestLightYear; do compare "$key" "$key"; done
levels=$(awk '/"AddonLev": \[/ { on = 1; next } on && /\]/ { exit } on { gsub(/[ ,]/, ""); printf "%s ", $0 }' "$out/summary.json")
i=0
for level in $levels; do
  stored=$(value "$out/prefs.json" "AddonLev$i")
  [ "$stored" = "$level" ] || fail "prefs show has AddonLev$i = '$stored', the summary $level"
  i=$((i + 1))
done
[ "$i" -eq 16 ] || fail "the summary lists $i add-on levels, 16 expected"
echo "soak: passed ($checks hourly checks, the stored state matches the summary, no sanitizer report)"
