#!/bin/sh
# Screenshots of the game for docs/screenshots, drawn by the game itself with --screenshot on
# Mesa's offscreen driver (no display needed): the main panel, a big crowd mid-level, the
# finish fight, the level-end claim panel, a gate that acted and a weapon pickup ahead; and a
# returning player's main panel on a tall phone, a phone, a tablet and a landscape window.
# Usage: scripts/take-screenshots.sh [build folder]
set -eu
cd "$(dirname "$0")/.."
exe="${1:-build}/hordeline"
out=docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# shot NAME SECONDS [CROWD]: press start, grow the crowd by CROWD members, play SECONDS.
shot() {
    cat > "$work/$1.json" <<JSON
{"steps": [
  {"do": "frames", "count": 10},
  {"do": "press", "object": "Canvas/PanelMain/ButtonStart"},
  {"do": "call", "object": "PathFollower/CharacterParent", "component": "CharacterParent",
   "method": "CharacterSpawn", "args": [${3:-0}, false]},
  {"do": "wait", "seconds": $2}
]}
JSON
    "$exe" --headless --save-dir "$work/save-$1" --script "$work/$1.json" --screenshot "$out/$1.png"
}

"$exe" --headless --save-dir "$work/save-main" --frames 30 --screenshot "$out/main-panel.png"
shot mid-level 9 210
# The finish fight: 1.2 s after the crowd of 60 more members stopped at the line.
cat > "$work/finish-fight.json" <<JSON
{"steps": [
  {"do": "frames", "count": 10},
  {"do": "press", "object": "Canvas/PanelMain/ButtonStart"},
  {"do": "call", "object": "PathFollower/CharacterParent", "component": "CharacterParent",
   "method": "CharacterSpawn", "args": [60, false]},
  {"do": "until", "object": "CharacterParent", "component": "CharacterParent",
   "field": "isMoving", "equals": false, "timeout": 120},
  {"do": "wait", "seconds": 1.2}
]}
JSON
"$exe" --headless --save-dir "$work/save-finish" --script "$work/finish-fight.json" \
    --screenshot "$out/finish-fight.png"
shot level-end 38 60
shot gate-feedback 4.85
shot pickup 9

# layout NAME WxH: the main panel at the third level with gold to spend, in a window of WxH.
layout() {
    save="$work/save-$1"
    mkdir -p "$save"
    for key in LevelCounter:2 GoldCounter:500 upgrade0_level:1 upgrade1_level:1 \
        upgrade2_level:1 Sound:1 Vibration:1; do
        "$exe" store set "${key%%:*}" --int "${key#*:}" --save-dir "$save" >/dev/null
    done
    "$exe" store set WeaponItem_0 --text Selected --save-dir "$save" >/dev/null
    "$exe" store set CharacterItem_0 --text Selected --save-dir "$save" >/dev/null
    "$exe" --headless --window "$2" --save-dir "$save" --frames 40 --screenshot "$out/$1.png"
}

layout layout-9x19.5 540x1170
layout layout-9x16 540x960
layout layout-3x4 768x1024
layout layout-16x9 1280x720
