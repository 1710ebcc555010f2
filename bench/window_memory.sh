#!/usr/bin/env bash
# Peak resident memory of a window session (VmHWM of the game's process) under Xvfb: the late game
# (every add-on at its maximum, 1,900 light-years out) played for MINUTES (default 10) in the window,
# every screen opened in turn every 40 s — the menu's tabs and pages, the rock's hammer, the warp
# window, the settings, the services' screens, the exit dialog refused — and the same for a headless
# run of the same length of game time, for comparison.
#
#   bench/window_memory.sh            MINUTES=2 bench/window_memory.sh
#
# ORBALUNE names the binary (default build/default/orbalune); CORE the core the game is pinned to.
# Needs Xvfb and GNU time (Debian's xvfb and time).
set -euo pipefail
cd "$(dirname "$0")/.."

game=${ORBALUNE:-build/default/orbalune}
core=${CORE:-4}
minutes=${MINUTES:-10}
seconds=$((minutes * 60))
[ -x "$game" ] || { echo "window_memory: no game at $game: build it first" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "window_memory: Xvfb is missing (scripts/setup.sh installs it)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "window_memory: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# The script: one round of screens every 40 s.
script=$work/screens.txt
for ((t = 2; t < seconds - 40; t += 40)); do
  cat >>"$script" <<EOF
$t press PlayerMove.ShopOpen
$((t + 2)) press ShopPager.Next
$((t + 3)) press ShopPager.Prev
$((t + 4)) press StoneMove.SuperShop
$((t + 6)) press StoneMove.BurnTimeShop
$((t + 8)) press StoneMove.HelpShop
$((t + 10)) press StoneMove.StoneShop
$((t + 11)) press StoneMove.StartHammer
$((t + 13)) press StoneMove.UpgradeShop
$((t + 15)) press PlayerMove.ShopClose
$((t + 16)) press PlayerMove.OpenWarp
$((t + 18)) press PlayerMove.CloseWarp
$((t + 19)) press SettingsPanel.Open
$((t + 21)) press SettingsPanel.Close
$((t + 22)) press GMMove.ShowLeaderBoard
$((t + 24)) pointer 0 0
$((t + 24)) back
$((t + 25)) press GMMove.ShowAchievements
$((t + 27)) back
$((t + 28)) back
$((t + 30)) press GMMove.ExitNo
EOF
done

prepare() {
  local dir=$1
  local args=(LightYear float 1900 BestLightYear float 1900 SMoney text 500000000000 BasicLevel int 5000
              SuperLevels4 int 384 PowerStone int 2000000000 Stone int 500)
  for i in $(seq 0 15); do
    local level=5000
    [ "$i" = 12 ] && level=500
    [ "$i" = 15 ] && level=50
    args+=("AddonLev$i" int "$level")
  done
  for i in 0 1 2 3; do args+=("SuperLevels$i" int 20000); done
  while [ ${#args[@]} -gt 0 ]; do
    "$game" prefs set "${args[0]}" "${args[1]}" "${args[2]}" --data-dir "$dir" >/dev/null
    args=("${args[@]:3}")
  done
}

# peak PID: the process's VmHWM in MB, followed until it ends.
peak() {
  local pid=$1 hwm=0 now
  while kill -0 "$pid" 2>/dev/null; do
    now=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$now" ] && hwm=$now
    sleep 1
  done
  echo $((hwm / 1024))
}

echo "# $(date -u +%FT%TZ) load average: $(cut -d' ' -f1-3 /proc/loadavg), ${minutes} min, game on core $core"
prepare "$work/window"
XDG_CONFIG_HOME="$work/config" taskset -c "$core" "$game" --data-dir "$work/window" --autostart --seconds "$seconds" \
  --script "$script" --summary "$work/window.json" >"$work/window.out" 2>"$work/window.err" &
window_peak=$(peak $!)
grep -h "drawing with" "$work/window.err" | sed "s/^/# /" || true
grep -h "no button\|refused" "$work/window.err" | sort | uniq -c | sed 's/^/# script: /' || true
echo "window    peak_rss_MB=$window_peak"

prepare "$work/headless"
# A headless run is over in a moment: the kernel's figure for it, as its parent sees it.
/usr/bin/time -o "$work/headless.time" -f "%M" taskset -c "$core" "$game" --headless --data-dir "$work/headless" \
  --autostart --seconds "$seconds" --script "$script" >"$work/headless.out" 2>&1
echo "headless  peak_rss_MB=$(($(tail -n1 "$work/headless.time") / 1024))"
