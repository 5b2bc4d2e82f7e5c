#!/usr/bin/env bash
# Every benchmark of bench/ in one run, then the game itself: headless speed per level against
# real time, peak memory of that run and the crowd's 800/200 frame-cost ratio.
#   scripts/bench-summary.sh [BUILD_DIR] [LEVELS]     (defaults: build, 15)
# MIN_TIME (default 0.2) is each benchmark's minimum running time in seconds.
set -euo pipefail

build=${1:-build}
levels=${2:-15}
min_time=${MIN_TIME:-0.2}
benches=(core_bench tween_bench physics_bench nav_bench crowd_bench render_bench art_bench
         scene_bench)

if [[ ! -x "$build/hordeline" ]]; then
    echo "bench-summary: no game in $build (build it first: make build)" >&2
    exit 2
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The renderer draws on a hidden window; no display is needed.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}

echo "== machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"
for b in "${benches[@]}"; do
    exe="$build/bench/$b"
    if [[ ! -x "$exe" ]]; then
        echo "bench-summary: $exe is missing" >&2
        exit 1
    fi
    echo "== $b"
    "$exe" --benchmark_min_time="$min_time" --benchmark_color=false | tee "$out/$b.txt"
done

# Whole headless step of the crowd: how the cost grows from 200 to 800 members.
echo "== crowd 800/200"
awk '$1 ~ /^BM_CrowdFiring\/(200|800)$/ { split($1, n, "/"); t[n[2]] = $2; unit = $3 }
    END {
        if (!t[200] || !t[800]) exit 1
        printf "crowd step: 200 members %.3f %s, 800 members %.3f %s, ratio 800/200 %.2f\n",
               t[200], unit, t[800], unit, t[800] / t[200]
    }' "$out/crowd_bench.txt"

# The game: autoplay from a fresh save folder; its own summary gives the speed against real time.
echo "== hordeline --headless --levels $levels"
# Peak memory from GNU time (package "time") where it is installed.
timer=()
[[ -x /usr/bin/time ]] && timer=(/usr/bin/time -v -o "$out/time.txt")
"${timer[@]}" "$build/hordeline" --headless --levels "$levels" --save-dir "$out/save" |
    tee "$out/run.txt"
awk '
    /^level [0-9]+:/ { for (i = 1; i <= NF; ++i) if ($i == "in") { game += $(i + 1); ++played } }
    /^headless:/ { for (i = 1; i <= NF; ++i) if ($i == "in") wall = $(i + 1); speed = $(NF - 2) }
    END {
        if (played == 0 || wall == 0) exit 1
        printf "per level: %.1f s of play, %.3f s of real time; the run at %s real time\n",
               game / played, wall / played, speed
    }' "$out/run.txt"
if [[ -f "$out/time.txt" ]]; then
    awk -F': ' '/Maximum resident set size/ { printf "peak memory: %.1f MiB\n", $2 / 1024 }
                /Elapsed \(wall clock\)/ { print "wall clock: " $2 }' "$out/time.txt"
else
    echo "peak memory: not measured (no /usr/bin/time)"
fi
