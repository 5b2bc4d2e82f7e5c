#!/bin/sh
# `make web`: the web edition in OUT (default build-web): index.html, hordeline.js/.wasm/.data,
# the node runner and the npm modules they load.
# Usage: scripts/web/build.sh [OUT] [JOBS]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-build-web}
jobs=${2:-4}
mkdir -p "$out"
out=$(cd "$out" && pwd)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # Debian's emcc finds acorn there

# Bullet's and Recast/Detour's WebAssembly builds, at the versions the lock file pins.
cp "$root/web/package.json" "$root/web/package-lock.json" "$out/"
if ! (cd "$out" && npm ci --no-audit --no-fund --loglevel=error >/dev/null); then
    echo "web: npm could not install the modules of web/package.json" >&2
    exit 1
fi

"$root/scripts/web/pack-data.sh" "$out/web-data"

generator=
command -v ninja >/dev/null 2>&1 && generator="-G Ninja"
# shellcheck disable=SC2086
emcmake cmake -S "$root" -B "$out/cmake" $generator -DCMAKE_BUILD_TYPE=Release \
    -DHORDELINE_WEB=ON -DHL_WEB_DATA="$out/web-data" >/dev/null
cmake --build "$out/cmake" -j "$jobs"
for f in hordeline.js hordeline.wasm hordeline.data; do cp "$out/cmake/$f" "$out/$f"; done
cp "$root/web/index.html" "$root/web/hordeline-node.js" "$root/web/serve.py" "$out/"
mkdir -p "$out/test-tools"
cp "$root/web/test/package.json" "$root/web/test/package-lock.json" "$root/web/test/page-test.js" \
    "$out/test-tools/"
echo "web: $out/index.html ($(du -ck "$out"/hordeline.* | tail -1 | cut -f1) KB of module and data)"
