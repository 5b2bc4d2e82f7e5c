#!/usr/bin/env bash
# Every benchmark of bench/ in one run, then the game itself: headless speed per level against
# real time and peak memory of that run, then the figures the benchmarks' goals are read from
# (crowd growth, physics against plain Bullet, the big level, level changes, hitches and
# allocations a frame).
#   scripts/bench-summary.sh [BUILD_DIR] [LEVELS]     (defaults: build, 15)
# MIN_TIME (default 0.2) is each benchmark's minimum running time in seconds; REPS (default 1)
# runs each that many times and reports the aggregates (medians are read from them).
set -euo pipefail

build=${1:-build}
levels=${2:-15}
min_time=${MIN_TIME:-0.2}
reps=${REPS:-1}
benches=(core_bench tween_bench physics_bench nav_bench crowd_bench render_bench art_bench
         scene_bench level_bench)
repeat=()
if ((reps > 1)); then
    repeat=(--benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true)
fi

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
    "$exe" --benchmark_min_time="$min_time" --benchmark_color=false "${repeat[@]}" |
        tee "$out/$b.txt"
done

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

# The goals' figures, from the benchmarks' counters (the median row when repeated).
echo "== goals"
awk '
    # A counter value as Google Benchmark prints it: 1.5k, 2.3m (milli), 40u ...
    function num(v,    x, s) {
        s = substr(v, length(v)); x = v + 0
        if (s == "k") return x * 1e3
        if (s == "M") return x * 1e6
        if (s == "m") return x * 1e-3
        if (s == "u") return x * 1e-6
        if (s == "n") return x * 1e-9
        return x
    }
    # The median row of a repeated benchmark, else its one row (one not repeated).
    $1 ~ /^BM_/ {
        name = $1
        median = sub(/_median$/, "", name)
        if (!median && name ~ /_(mean|stddev|cv)$/) next
        sub(/\/manual_time$/, "", name); sub(/\/iterations:[0-9]+/, "", name)
        sub(/\/repeats:[0-9]+/, "", name); sub(/\/real_time$/, "", name)
        if (!median && seen[name]) next
        seen[name] = 1
        for (i = 2; i <= NF; ++i)
            if (split($i, kv, "=") == 2) c[name, kv[1]] = num(kv[2])
    }
    END {
        s2 = c["BM_CrowdFiring/200", "median_ms"]; s8 = c["BM_CrowdFiring/800", "median_ms"]
        if (s2 > 0)
            printf "crowd step, median frame: 200 members %.3f ms, 800 members %.3f ms, " \
                   "ratio 800/200 %.2f (goals: 1.2 ms, 4.4); allocations a frame %.1f at 800\n",
                   s2, s8, s8 / s2, c["BM_CrowdFiring/800", "allocs_per_frame"]
        q = "BM_PhysicsStep/bullet_broadphase:0/continuous:1/div:4"
        f = "BM_PhysicsStep/bullet_broadphase:0/continuous:1/div:1"
        b = "BM_PhysicsStep/bullet_broadphase:1/continuous:1/div:1"
        if (c[q, "median_ms"] > 0 && c[b, "median_ms"] > 0)
            printf "physics 300/150/2,000: %.3f ms median, plain Bullet %.3f ms, ratio %.3f, " \
                   "growth from the quarter scene %.2f (goals: 1.0 ms, 0.1, 4.4)\n",
                   c[f, "median_ms"], c[b, "median_ms"], c[f, "median_ms"] / c[b, "median_ms"],
                   c[f, "median_ms"] / c[q, "median_ms"]
        g = "BM_BigLevelStep"
        printf "big level (%d members, %d zombies, %d bullets, %d objects): step %.3f ms " \
               "median, %.1f allocations a frame\n", c[g, "members"], c[g, "zombies"],
               c[g, "bullets"], c[g, "objects"], c[g, "median_ms"], c[g, "allocs_per_frame"]
        g = "BM_BigLevelCollect"
        printf "big level, renderer collection: %.3f ms median (%.3f ms of CPU on its thread), " \
               "%d instances, %.1f allocations a frame (goal: 1 ms)\n", c[g, "median_ms"],
               c[g, "thread_cpu_ms"], c[g, "instances"], c[g, "allocs_per_frame"]
        g = "BM_LevelChange"
        printf "level change, small crowds: reload frame %.2f ms, next %.2f ms, both %.2f ms " \
               "median, %.2f ms at most (goal: 4 ms)\n", c[g, "reload_ms"], c[g, "next_ms"],
               c[g, "median_ms"], c[g, "max_ms"]
        for (n = 0; n <= 1000; n += 1000) {
            g = "BM_SteadyPlay/" n
            printf "steady play, crowd %s: median frame %.2f ms, slowest %.2f ms, %.1f times " \
                   "the median (goal: 3)\n", n ? "grown to 1,000" : "of the levels",
                   c[g, "median_ms"], c[g, "max_ms"], c[g, "max_per_median"]
        }
    }' "$out/crowd_bench.txt" "$out/physics_bench.txt" "$out/level_bench.txt"
