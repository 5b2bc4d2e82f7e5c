// Cost of posing the bodies each frame: the crowd and the zombies are posed part by part, and
// every gun and helmet asks where its body carries it.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/art/GameArt.h"
#include "platform/render/art/BodyPose.h"
#include "platform/render/art/MeshLibrary.h"

namespace {

using namespace hl;

// One frame of `members` running characters and `zombies` running zombies, each with a gun or
// sword and a piece of headgear.
void BM_PoseFrame(benchmark::State& state) {
    RegisterGameArt();
    const int members = static_cast<int>(state.range(0));
    const int zombies = static_cast<int>(state.range(1));
    std::vector<PartPose> parts;
    parts.reserve(static_cast<size_t>(members + zombies) * 6);
    float t = 0;
    for (auto _ : state) {
        parts.clear();
        for (int i = 0; i < members + zombies; ++i) {
            const char* body = i < members ? "Character" : "Zombie";
            const float at = t + 0.013f * static_cast<float>(i);  // out of step, as in play
            PoseBody(body, "isRun", at, parts);
            benchmark::DoNotOptimize(BodyCarry(body, "isRun", at, Vector3(0.25f, 1, 0.35f)));
            benchmark::DoNotOptimize(BodyCarry(body, "isRun", at, Vector3(0, 1.64f, 0)));
        }
        benchmark::DoNotOptimize(parts.data());
        t += 1.0f / 60;
    }
    state.counters["bodies"] = static_cast<double>(members + zombies);
}
BENCHMARK(BM_PoseFrame)
    ->Args({50, 0})
    ->Args({300, 120})
    ->Args({800, 120})
    ->Unit(benchmark::kMicrosecond);

// A mesh looked up by name, as the renderer does for every renderer it draws.
void BM_FindMesh(benchmark::State& state) {
    RegisterGameArt();
    MeshLibrary::Find("Cube");  // built on first use, outside the timing
    for (auto _ : state) benchmark::DoNotOptimize(MeshLibrary::Find("Truck"));
    state.counters["meshes"] = static_cast<double>(MeshLibrary::Names().size());
}
BENCHMARK(BM_FindMesh);

}  // namespace
