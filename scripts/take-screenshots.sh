#!/bin/sh
# Screenshots of the game for docs/screenshots, drawn by the game itself with --screenshot on
# Mesa's offscreen driver (no display needed): the main panel, a big crowd mid-level, the
# finish fight, the level-end claim panel, a gate that acted, a weapon pickup ahead and the
# creative build's camera tuning; then the first-time drag hint and the pause panel in Chinese
# and in English; and a returning player's main panel on a tall phone, a phone, a tablet and a
# landscape window; and the notice while progress cannot be saved.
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
shot mid-level 9 210
# The finish fight: 1.2 s after the crowd of 60 more members stopped at the line.
cat > "$work/finish-fight.json" <<JSON
{"steps": [
  {"do": "store", "key": "isDragHintDone", "int": 1},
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
shot gate-feedback 3.9
shot pickup 11.5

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
    "$exe" store set isDragHintDone --int 1 --save-dir "$save" >/dev/null
    "$exe" --headless --window "$2" --save-dir "$save" --frames 40 --screenshot "$out/$1.png"
}

layout layout-9x19.5 540x1170
layout layout-9x16 540x960
layout layout-3x4 768x1024
layout layout-16x9 1280x720

# The notice while progress cannot be saved: the sqlite3 shell holds the store's write lock.
if command -v sqlite3 >/dev/null; then
    save="$work/save-notice"
    "$exe" store set isDragHintDone --int 1 --save-dir "$save" >/dev/null
    "$exe" --headless --save-dir "$save" --frames 5 >/dev/null
    (printf 'BEGIN EXCLUSIVE;\nSELECT 1;\n'; sleep 10) | sqlite3 "$save/save.db" >/dev/null 2>&1 &
    sleep 1
    cat > "$work/save-notice.json" <<JSON
{"steps": [
  {"do": "frames", "count": 10},
  {"do": "press", "object": "Canvas/PanelMain/ButtonStart"},
  {"do": "call", "object": "PathFollower/CharacterParent", "component": "CharacterParent",
   "method": "CharacterSpawn", "args": [50, false]},
  {"do": "wait", "seconds": 6}
]}
JSON
    "$exe" --headless --save-dir "$save" --script "$work/save-notice.json" \
        --screenshot "$out/save-notice.png" 2>/dev/null || true
    wait
fi
