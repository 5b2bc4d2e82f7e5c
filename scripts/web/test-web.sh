#!/bin/sh
# `make test-web`: the web edition against the desktop build.
#  1. node build-web/hordeline-node.js plays levels 1-3 with seed 1: every level must end as it
#     does natively (won or lost), and level 1 must match the native line to the digit (its
#     run touches no code that differs between the builds; levels 2 and 3 part after a minute
#     of play, where the two Bullet builds part, so only their outcomes are compared).
#  2. --script and --dump-state under node: a scenario presses Start, steers and dumps.
#  3. the store under node: a damaged save.json, a write that fails.
#  4. headless Chromium opens the page from a local server (web/test/page-test.js).
# Usage: scripts/web/test-web.sh WEB_DIR NATIVE_BUILD_DIR
set -eu
web=$(cd "$1" && pwd)
native=$(cd "$2" && pwd)
work=$(mktemp -d)
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "test-web: $*" >&2
    exit 1
}

echo "test-web: levels 1-3 under node and natively (seed 1)"
"$native/hordeline" --headless --levels 3 --seed 1 --save-dir "$work/native" >"$work/native.txt" 2>&1 ||
    fail "the native run failed: $(cat "$work/native.txt")"
node "$web/hordeline-node.js" --headless --levels 3 --seed 1 --save-dir "$work/node" >"$work/node.txt" 2>&1 ||
    fail "the node run failed: $(cat "$work/node.txt")"
grep '^level' "$work/native.txt" >"$work/native-levels.txt" || true
grep '^level' "$work/node.txt" >"$work/node-levels.txt" || true
paste -d '|' "$work/native-levels.txt" "$work/node-levels.txt" | sed 's/|/   | node: /; s/^/  native: /'
[ "$(wc -l <"$work/node-levels.txt")" -eq 3 ] || fail "node played $(wc -l <"$work/node-levels.txt") levels, not 3"
cut -d, -f1 "$work/native-levels.txt" | sed 's/ in .*//' >"$work/a"
cut -d, -f1 "$work/node-levels.txt" | sed 's/ in .*//' >"$work/b"
cmp -s "$work/a" "$work/b" || fail "a level ended otherwise under node than natively"
[ "$(head -1 "$work/native-levels.txt")" = "$(head -1 "$work/node-levels.txt")" ] ||
    fail "level 1 under node is not the native run"
grep -q '"LevelCounter":{"type":"int","value":3}' "$work/node/save.json" ||
    fail "the node run's save.json does not hold level 3: $(cat "$work/node/save.json")"
node "$web/hordeline-node.js" store get LevelCounter --save-dir "$work/node" >"$work/get.txt" 2>&1 ||
    fail "the store tool did not read the node run's store: $(cat "$work/get.txt")"
grep -q '"value": 3}' "$work/get.txt" || fail "the store tool read $(cat "$work/get.txt"), not level 3"
grep -q '^economy' "$work/native.txt" && grep '^headless' "$work/native.txt" "$work/node.txt" | sed 's/^/  /'

echo "test-web: --script and --dump-state under node"
cat >"$work/play.json" <<JSON
{"steps": [
  {"do": "frames", "count": 10},
  {"do": "press", "object": "Canvas/PanelMain/ButtonStart"},
  {"do": "drag", "dx": 0.2, "dy": 0, "frames": 10},
  {"do": "release"},
  {"do": "wait", "seconds": 5},
  {"do": "dump", "file": "$work/scripted.json"}
]}
JSON
(cd "$work" && node "$web/hordeline-node.js" --headless --seed 1 --save-dir "$work/scripted" \
    --script "$work/play.json" --dump-state "$work/end.json" >"$work/scripted.txt" 2>&1) ||
    fail "the scenario failed under node: $(cat "$work/scripted.txt")"
[ -s "$work/scripted.json" ] && [ -s "$work/end.json" ] || fail "the scenario's dumps are missing"
grep -q '"objects"' "$work/end.json" || fail "the state dump holds no objects"

echo "test-web: the store under node: a damaged file is kept aside, a failed write is not silent"
mkdir -p "$work/damaged"
printf '{"LevelCounter": ' >"$work/damaged/save.json"
node "$web/hordeline-node.js" --headless --frames 5 --save-dir "$work/damaged" >"$work/damaged.txt" 2>&1 ||
    fail "a damaged store stopped the game: $(cat "$work/damaged.txt")"
grep -q 'is damaged (not JSON); it is kept as' "$work/damaged.txt" || fail "no notice of the damaged store"
[ "$(cat "$work/damaged/save.json.corrupt-"*)" = '{"LevelCounter": ' ] || fail "the damaged store was not kept as it was"
mkdir -p "$work/unwritable/save.json.new"  # each write's temporary file cannot be made
status=0
node "$web/hordeline-node.js" --headless --levels 1 --save-dir "$work/unwritable" >"$work/unwritable.txt" 2>&1 ||
    status=$?
[ "$status" -eq 4 ] || fail "unsaved progress ended with status $status, not 4"
grep -q '^store: progress lost' "$work/unwritable.txt" || fail "no message naming the unsaved progress"

echo "test-web: the page in headless Chromium"
(cd "$web/test-tools" && npm ci --no-audit --no-fund --loglevel=error >/dev/null) ||
    fail "npm could not install web/test's modules"
port=${WEB_TEST_PORT:-0}
python3 "$web/serve.py" --bind 127.0.0.1 --port "$port" --folder "$web" >"$work/serve.txt" 2>&1 &
server=$!
for _ in $(seq 50); do grep -q 'http://' "$work/serve.txt" && break; sleep 0.1; done
url=$(sed -n 's/^serve-web: \(http:[^ ]*\).*/\1/p' "$work/serve.txt")
[ -n "$url" ] || fail "the local server did not start: $(cat "$work/serve.txt")"
mkdir -p "$web/test-shots"
node "$web/test-tools/page-test.js" "$url" "$web/test-shots" | tee "$work/page.json"
echo "test-web: screenshots in $web/test-shots"
echo "test-web: passed"
