#!/usr/bin/env bash
# Renders the game's main screens to PNG files, each from a fresh data directory prepared with
# `orbalune prefs set` and reached with a play script (scripts/screenshots/*.txt), headless and offscreen.
#
#   scripts/screenshots.sh [OUT_DIR] [WxH] [LANGUAGE]   (default: build/screenshots, 540x960, ko)
#
# ORBALUNE names the binary (default: build/default/orbalune, built by ./run.sh or cmake).
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-build/screenshots}
size=${2:-540x960}
language=${3:-ko}
game=${ORBALUNE:-build/default/orbalune}
scripts=scripts/screenshots
[ -x "$game" ] || { echo "screenshots: no game at $game: build it first (./run.sh test, or cmake)" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A fresh data directory for one shot; the arguments are "KEY TYPE VALUE" triples for the store.
fresh() {
  local dir="$work/$1"
  shift
  mkdir -p "$dir"
  while [ $# -gt 0 ]; do
    "$game" prefs set "$1" "$2" "$3" --data-dir "$dir"
    shift 3
  done
}

# shot NAME SECONDS [PLAY OPTIONS...]: plays SECONDS of device time from NAME's data directory and
# writes the last frame to OUT_DIR/NAME.png.
shot() {
  local name=$1 seconds=$2
  shift 2
  "$game" --headless --seconds "$seconds" --data-dir "$work/$name" --size "$size" --language "$language" \
    --screenshot "$out/$name.png" "$@" >/dev/null
  echo "$out/$name.png"
}

every_addon=()
for i in $(seq 0 15); do every_addon+=("AddonLev$i" int 20); done
every_super=()
for i in $(seq 0 4); do every_super+=("SuperLevels$i" int 20); done

# The title screen, as the game opens.
fresh title
shot title 2

# The intro comic, after the title screen of a first launch.
fresh comic
printf '0.5 press GMMove.MainStart\n' >"$work/comic.txt"
shot comic 1 --script "$work/comic.txt"

# A live run at Earth: meteors closing in, the basic weapon firing, the reward of the first kill floating.
fresh live BasicLevel int 30 SMoney text 1234567
shot live 20.2 --autostart --script "$scripts/aim.txt"

# The upgrades tab, with money enough to show costs and the rows that levels unlock.
fresh upgrades BasicLevel int 30 SMoney text 1234567
shot upgrades 1 --autostart --script "$scripts/upgrades.txt"

# The rock tab as the hammer lands (0.4 s into its swing).
fresh rock Stone int 57 SMoney text 1234567
shot rock 1.1 --autostart --script "$scripts/rock.txt"

# The quest offer at Mars, the planet under the ship.
fresh quest LightYear float 70 BasicLevel int 30
shot quest 1.5 --autostart --script "$scripts/quest.txt"

# Late in the game: 150 light-years out, every add-on owned and firing.
fresh late LightYear float 150 BasicLevel int 150 SMoney text 98765432100 "${every_addon[@]}" "${every_super[@]}"
shot late 25 --autostart --script "$scripts/aim.txt"

# The warp window (super upgrade E owned) with a distance typed.
fresh warp LightYear float 150 SMoney text 98765432100 "${every_super[@]}"
shot warp 1 --autostart --script "$scripts/warp.txt"

# The settings overlay over a live run.
fresh settings
shot settings 1 --autostart --script "$scripts/settings.txt"
