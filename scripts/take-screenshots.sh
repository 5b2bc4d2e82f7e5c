#!/bin/sh
# Screenshots of the game for docs/screenshots, drawn by the game itself with --screenshot on
# Mesa's offscreen driver (no display needed): the main panel, a big crowd mid-level, the
# finish fight, the level-end claim panel, a gate that acted and a weapon pickup ahead.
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
shot mid-level 9 120
shot finish-fight 29 60
shot level-end 38 60
shot gate-feedback 4.85
shot pickup 9
