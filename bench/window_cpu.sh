#!/usr/bin/env bash
# What the game's real window costs the machine: CPU seconds per wall second of the whole process
# (every thread, from /proc/PID/stat), under Xvfb, for four cases, each in its own run:
#   earth     shown and focused, steady play near Earth
#   heaviest  shown and focused, the late game far out (every add-on at its maximum)
#   unfocused shown, another window has the focus
#   hidden    the window unmapped (as minimised or on another desktop)
# with the frames drawn per second and the game's time against the wall clock (1.000: the game runs
# exactly at real time; game_behind_s, the seconds of the wall clock the game's time lags at the end,
# is the start-up's first frame and stays the same however long the run), the distance travelled
# (the ship moves from the first second) and the peak resident memory of the run. The CPU figure is
# sampled over the middle of the run, after the window was hidden or lost the focus; the frame rate
# is over the whole run (its first seconds are shown and focused). Needs python3.
#
#   bench/window_cpu.sh [CASE...]            (default: all four)
#
# ORBALUNE names the binary (default build/default/orbalune); CORE the core the game is pinned to
# (default 3); SECONDS the length of each run (default 20; CPU is sampled over its middle).
# Needs Xvfb and xdotool (scripts/setup.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."

game=${ORBALUNE:-build/default/orbalune}
core=${CORE:-3}
seconds=${SECONDS_PER_CASE:-20}
[ -x "$game" ] || { echo "window_cpu: no game at $game: build it first" >&2; exit 1; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "window_cpu: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(earth heaviest unfocused hidden)

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to a pipe.
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "window_cpu: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
now() { date +%s.%N; }

run_case() {
  local name=$1
  local dir="$work/$name"
  mkdir -p "$dir/data" "$dir/config"
  if [ "$name" = heaviest ]; then
    local args=(LightYear float 1900 BestLightYear float 1900 SMoney text 500000000000 BasicLevel int 5000
                SuperLevels4 int 384 PowerStone int 2000000000)
    for i in $(seq 0 15); do
      local level=5000
      [ "$i" = 12 ] && level=500
      [ "$i" = 15 ] && level=50
      args+=("AddonLev$i" int "$level")
    done
    for i in 0 1 2 3; do args+=("SuperLevels$i" int 20000); done
    while [ ${#args[@]} -gt 0 ]; do
      "$game" prefs set "${args[0]}" "${args[1]}" "${args[2]}" --data-dir "$dir/data" >/dev/null
      args=("${args[@]:3}")
    done
  fi
  # The ship travels from the first second on, so that the distance shows the game's time too.
  echo "1 press GMMove.MoveUp" >"$dir/move.txt"
  XDG_CONFIG_HOME="$dir/config" taskset -c "$core" "$game" --data-dir "$dir/data" --autostart --windowed \
    --size 540x960 --seconds "$seconds" --script "$dir/move.txt" --summary "$dir/summary.json" >"$dir/out" 2>"$dir/err" &
  local pid=$!
  local window=
  for _ in $(seq 400); do
    window=$(xdotool search --pid "$pid" --onlyvisible 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || { echo "window_cpu: $name: no window"; cat "$dir/err"; kill "$pid" 2>/dev/null; return 1; }
  xdotool windowfocus "$window" 2>/dev/null || true
  sleep 2
  case $name in
    unfocused) xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ { print $4 }')" ;;
    hidden) xdotool windowunmap "$window" ;;
  esac
  # Settle, then sample the middle of the run.
  sleep 3
  local t0 c0 t1 c1
  t0=$(now); c0=$(cpu_ticks "$pid")
  sleep $((seconds - 10))
  t1=$(now); c1=$(cpu_ticks "$pid")
  local hwm
  hwm=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
  wait "$pid" || { echo "window_cpu: $name: the game failed"; cat "$dir/err"; return 1; }
  grep -h "drawing with" "$dir/err" | sed "s/^/# $name: /" || true
  python3 - "$name" "$t0" "$t1" "$c0" "$c1" "$ticks" "$hwm" "$dir/summary.json" <<'EOF'
import json, sys
name, t0, t1, c0, c1, ticks, hwm, summary = sys.argv[1:]
s = json.load(open(summary))
wall = s["wall"]["seconds"]
cpu = (int(c1) - int(c0)) / int(ticks) / (float(t1) - float(t0))
print(f"{name:10s} cpu_per_wall={cpu:6.3f}  frames_per_s={s['frames'] / wall:6.1f}  "
      f"game_s/wall_s={s['gameSeconds'] / wall:6.4f}  game_behind_s={wall - s['gameSeconds']:5.2f}  light_years={s['LightYear']:.2f}  "
      f"peak_rss_MB={int(hwm) / 1024:.0f}")
EOF
}

echo "# $(date -u +%FT%TZ) load average: $(cut -d' ' -f1-3 /proc/loadavg), game on core $core, ${seconds}s runs"
for c in "${cases[@]}"; do run_case "$c"; done
