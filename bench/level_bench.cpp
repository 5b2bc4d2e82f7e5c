// The game's own scene (data/scenes/game.json) played headless, as the host plays it:
//   BM_BigLevelStep     the whole headless step at a level's peak: level 3 with its crowd kept
//                       at 1,000 members, 120 zombies and some 11,000 bullets in flight, past
//                       its weapon pickup, once the pools hold what the frames take back
//   BM_BigLevelCollect  the renderer's half of those frames on the CPU: the scene walk, posing,
//                       batches, labels in the world and the UI (WorldRenderer::Collect); its
//                       median by the wall clock and by the thread's own CPU time
//   BM_LevelChange      a won level's reload: the frame that reloads the scene and the one after,
//                       which creates the next level (small crowds, levels 1 to 6)
//   BM_SteadyPlay       frames as the window shows them (step, render, present on a hidden
//                       window, each waiting for its drawing) over three levels and their
//                       changes, from the first level's start, with the crowd the levels give
//                       (0) or grown to 1,000 at each start (1000): the slowest frame against
//                       the median
// Frames are timed one by one and the figures are medians. The heap allocations of the timed
// frames are counted (support/AllocationCounter.h).
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "platform/core/Scene.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/WorldRenderer.h"
#include "platform/window/GameWindow.h"
#include "support/AllocationCounter.h"
#include "support/FrameTimes.h"
#include "support/GameSession.h"
#include "support/HiddenWindow.h"

namespace hl {
namespace {

constexpr int kBigLevel = 3;
constexpr int kBigCrowd = 1000;
constexpr int kWarmUpFrames = 1020;  // 17 s: the pickup's bullets fill their pool
constexpr int kPeakFrames = 300;     // five seconds of the level's busiest part, before its
                                     // next gate doubles the crowd
constexpr uint64_t kSeed = 1;

// A frame of the big level: the crowd is grown back to 1,000 (from the pool of members that
// gates and zombies took) before it.
void BigFrame(GameSession& session) {
    session.GrowCrowd(kBigCrowd);
    session.Frame();
}

// Level 3 from its start with the crowd at 1,000, played up to its peak.
bool OpenBigLevel(GameSession& session, benchmark::State& state) {
    std::string error;
    if (!session.Open(kBigLevel, kSeed, error) || !session.StartLevel()) {
        state.SkipWithError(error.empty() ? "the level did not start" : error.c_str());
        return false;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) BigFrame(session);
    return true;
}

// [s] of CPU this thread has used.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void ReportLoad(benchmark::State& state, const GameSession& session) {
    state.counters["members"] = session.members();
    state.counters["zombies"] = session.zombies();
    state.counters["bullets"] = session.bullets();
    state.counters["objects"] = static_cast<double>(session.objectCount());
}

void ReportFrames(benchmark::State& state, const bench::FrameTimes& times, long long allocations) {
    state.counters["median_ms"] = times.Median() * 1e3;
    state.counters["max_ms"] = times.Max() * 1e3;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(times.size());
}

void BM_BigLevelStep(benchmark::State& state) {
    GameSession session;
    if (!OpenBigLevel(session, state)) return;
    bench::FrameTimes times;
    times.Reserve(kPeakFrames);
    const long long before = bench::Allocations();
    for (auto _ : state) state.SetIterationTime(times.Time([&] { BigFrame(session); }));
    ReportFrames(state, times, bench::Allocations() - before);
    ReportLoad(state, session);
}
BENCHMARK(BM_BigLevelStep)->Iterations(kPeakFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BigLevelCollect(benchmark::State& state) {
    bench::HiddenWindow& gl = bench::TheHiddenWindow();
    if (!gl.renderer) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    GameSession session;
    if (!OpenBigLevel(session, state)) return;
    constexpr int w = bench::HiddenWindow::kWidth, h = bench::HiddenWindow::kHeight;
    // The renderer's state (clocks, particles, trails, glyphs) settles over the first frames.
    for (int i = 0; i < 30; ++i) {
        BigFrame(session);
        gl.renderer->Collect(session.scene(), w, h, GameSession::kFrameTime);
    }
    bench::FrameTimes times, cpu;
    times.Reserve(kPeakFrames);
    cpu.Reserve(kPeakFrames);
    long long allocations = 0;
    for (auto _ : state) {
        BigFrame(session);
        const long long before = bench::Allocations();
        const double cpuBefore = ThreadSeconds();
        state.SetIterationTime(times.Time(
            [&] { gl.renderer->Collect(session.scene(), w, h, GameSession::kFrameTime); }));
        cpu.Add(ThreadSeconds() - cpuBefore);
        allocations += bench::Allocations() - before;
    }
    ReportFrames(state, times, allocations);
    // The collecting thread's own time: on a loaded machine the wall clock also counts the
    // time it waited for a core (Collect runs on this thread alone).
    state.counters["thread_cpu_ms"] = cpu.Median() * 1e3;
    ReportLoad(state, session);
    state.counters["instances"] = static_cast<double>(gl.renderer->stats().instances);
}
BENCHMARK(BM_BigLevelCollect)
    ->Iterations(kPeakFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Each iteration: a level started and played for two seconds (not timed), won, and its reload
// frame and the next timed together.
void BM_LevelChange(benchmark::State& state) {
    GameSession session;
    std::string error;
    if (!session.Open(1, kSeed, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    bench::FrameTimes reload, next, both;
    for (auto _ : state) {
        if (!session.StartLevel()) {
            state.SkipWithError("the level did not start");
            return;
        }
        for (int i = 0; i < 120; ++i) session.Frame();
        session.EndLevel();
        double r = 0, n = 0;
        if (!session.FinishLevel([&] { r = reload.Time([&] { session.Frame(); }); })) {
            state.SkipWithError("the scene did not reload");
            return;
        }
        n = next.Time([&] { session.Frame(); });
        both.Add(r + n);
        state.SetIterationTime(r + n);
    }
    state.counters["reload_ms"] = reload.Median() * 1e3;
    state.counters["next_ms"] = next.Median() * 1e3;
    state.counters["median_ms"] = both.Median() * 1e3;
    state.counters["max_ms"] = both.Max() * 1e3;
}
BENCHMARK(BM_LevelChange)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

// Frames of the window: the step, the world and UI drawn and presented. Three levels, each
// played for 20 s and then won, the reloads included.
void BM_SteadyPlay(benchmark::State& state) {
    bench::HiddenWindow& gl = bench::TheHiddenWindow();
    if (!gl.renderer) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    const int crowd = static_cast<int>(state.range(0));
    constexpr int kLevels = 3, kPlayFrames = 1200;
    constexpr int w = bench::HiddenWindow::kWidth, h = bench::HiddenWindow::kHeight;
    bench::FrameTimes times;
    times.Reserve(kLevels * (kPlayFrames + 200));
    for (auto _ : state) {
        GameSession session;
        std::string error;
        if (!session.Open(1, kSeed, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // Each frame waits for its own drawing (glFinish): llvmpipe would otherwise take the
        // work of several frames out of one of them later on.
        bool measuring = false;
        auto frame = [&] {
            auto draw = [&] {
                session.Frame();
                gl.renderer->Render(session.scene(), w, h, GameSession::kFrameTime);
                gl.window->Present();
                glFinish();
            };
            if (measuring)
                times.Time(draw);
            else
                draw();
        };
        for (int level = 0; level < kLevels; ++level) {
            if (!session.StartLevel(frame)) {
                state.SkipWithError("the level did not start");
                return;
            }
            // From the first level's start: the frames before it warm the renderer up
            // (shaders, textures, glyphs).
            measuring = true;
            if (crowd > 0) session.GrowCrowd(crowd);
            for (int i = 0; i < kPlayFrames; ++i) frame();
            session.EndLevel();
            if (!session.FinishLevel(frame)) {
                state.SkipWithError("the scene did not reload");
                return;
            }
        }
    }
    const double median = times.Median();
    state.counters["median_ms"] = median * 1e3;
    state.counters["p99_ms"] = times.Quantile(0.99) * 1e3;
    state.counters["max_ms"] = times.Max() * 1e3;
    state.counters["max_per_median"] = median > 0 ? times.Max() / median : 0;
    state.counters["frames"] = static_cast<double>(times.size());
}
// One run times 3,600 frames already, and at 1,000 members takes minutes on a software
// renderer: it is not repeated.
BENCHMARK(BM_SteadyPlay)
    ->Arg(0)
    ->Arg(kBigCrowd)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hl
