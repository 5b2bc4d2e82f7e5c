#!/bin/sh
# Screenshots of the game for docs/screenshots, drawn by the game itself with --screenshot on
# Mesa's offscreen driver (no display needed): the main panel, a big crowd mid-level, the
# finish fight, the level-end claim panel, a gate that acted, a weapon pickup ahead and the
# creative build's camera tuning; then the first-time drag hint and the pause panel in Chinese
# and in English.
# Usage: scripts/take-screenshots.sh [build folder]
set -eu
cd "$(dirname "$0")/.."
exe="${1:-build}/hordeline"
out=docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# shot NAME SECONDS [CROWD]: press start, grow the crowd by CROWD members, play SECONDS; as a
# player who has steered before, so without the first-time hint.
shot() {
    cat > "$work/$1.json" <<JSON
{"steps": [
  {"do": "store", "key": "isDragHintDone", "int": 1},
  {"do": "frames", "count": 10},
  {"do": "press", "object": "Canvas/PanelMain/ButtonStart"},
  {"do": "call", "object": "PathFollower/CharacterParent", "component": "CharacterParent",
   "method": "CharacterSpawn", "args": [${3:-0}, false]},
  {"do": "wait", "seconds": $2}
]}
JSON
    "$exe" --headless --save-dir "$work/save-$1" --script "$work/$1.json" --screenshot "$out/$1.png"
}

cat > "$work/main.json" <<JSON
{"steps": [{"do": "store", "key": "isDragHintDone", "int": 1}, {"do": "frames", "count": 30}]}
JSON
"$exe" --headless --save-dir "$work/save-main" --script "$work/main.json" \
    --screenshot "$out/main-panel.png"
shot mid-level 9 120
shot finish-fight 29 60
shot level-end 38 60
shot gate-feedback 4.85
shot pickup 9

# The creative build with its camera panel open, two sliders moved, a few seconds into the run.
cat > "$work/creative-panel.json" <<JSON
{"steps": [
  {"do": "store", "key": "isDragHintDone", "int": 1},
  {"do": "frames", "count": 10},
  {"do": "press", "object": "Canvas/PanelCreative/ButtonCreative"},
  {"do": "drag", "object": "Canvas/PanelCreative/CameraTuning/PosYSlider", "dx": 0.03, "dy": 0,
   "frames": 5},
  {"do": "release"},
  {"do": "drag", "object": "Canvas/PanelCreative/CameraTuning/RotYSlider", "dx": -0.012, "dy": 0,
   "frames": 5},
  {"do": "release"},
  {"do": "press", "object": "Canvas/PanelMain/ButtonStart"},
  {"do": "wait", "seconds": 4}
]}
JSON
"$exe" --headless --save-dir "$work/save-creative" --set KestovaManager.KestovaManager.isCreativeBuild=true \
    --script "$work/creative-panel.json" --screenshot "$out/creative-panel.png"

# A fresh save's first main panel shows the hint; the pause panel over a level in play.
cat > "$work/pause.json" <<JSON
{"steps": [
  {"do": "store", "key": "isDragHintDone", "int": 1},
  {"do": "frames", "count": 10},
  {"do": "press", "object": "Canvas/PanelMain/ButtonStart"},
  {"do": "wait", "seconds": 4},
  {"do": "key", "key": "Escape"},
  {"do": "frames", "count": 40}
]}
JSON
for lang in zh en; do
    "$exe" --headless --lang $lang --save-dir "$work/save-hint-$lang" --frames 48 \
        --screenshot "$out/hint-$lang.png"
    "$exe" --headless --lang $lang --save-dir "$work/save-pause-$lang" --script "$work/pause.json" \
        --screenshot "$out/pause-$lang.png"
done
