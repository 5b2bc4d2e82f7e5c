#!/bin/sh
# `make bench-web-physics`: Bullet's and Jolt's WebAssembly builds stepping the same crowd scene
# under node (web/bench/physics-bench.js), installed at the versions web/bench's lock file pins
# into OUT/physics-bench. Arguments after OUT go to the benchmark (--steps N, --rounds N, --startups N,
# --json FILE, a relative FILE from OUT/physics-bench).
# Usage: scripts/web/bench-physics.sh [OUT] [ARGS...]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-build-web}
[ $# -gt 0 ] && shift
mkdir -p "$out/physics-bench"
dir=$(cd "$out/physics-bench" && pwd)
cp "$root/web/bench/package.json" "$root/web/bench/package-lock.json" "$root/web/bench/physics-bench.js" "$dir/"
if ! (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error >/dev/null); then
    echo "bench-web-physics: npm could not install the modules of web/bench/package.json" >&2
    exit 1
fi
cd "$dir" && exec node physics-bench.js "$@"
