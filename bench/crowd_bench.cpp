// Frame cost of the whole headless step (game, physics, navigation, tweens) with a crowd of
// 50, 200 and 800 members all firing gun 0 from the game's own templates, under a carrier that
// moves along the track. The scene is warmed up for 4 s first, so the bullet pools are full and
// the number of bullets in flight is steady (about six per member at gun 0's rate). Each frame
// is timed on its own: the figure is the median frame, and the heap allocations of the timed
// frames are counted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/combat/CharacterController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneDocument.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/nav/NavMeshAgent.h"
#include "support/AllocationCounter.h"
#include "support/FrameTimes.h"

namespace {

using namespace hl;

constexpr float kDt = 1.0f / 60.0f;

std::string DataDir() {
    std::string here = __FILE__;
    return here.substr(0, here.rfind('/')) + "/../data/templates/";
}

constexpr const char* kScene = R"({"objects": [
  {"name": "PoolController", "components": {"PoolController": {}}},
  {"name": "Physics", "components": {"PhysicsSettings": {
      "ignoredPairs": ["Bullet/Bullet", "Bullet/Character", "Character/Character"]}}},
  {"name": "Ground", "tag": "Ground", "layer": "Ground", "position": [0, -0.5, 200],
   "components": {"BoxCollider": {"size": [20, 1, 420]}, "NavGround": {"size": [20, 1, 420]}}},
  {"name": "Carrier"}
]})";

// Median frame of every run by crowd size and iterations, for the summary: the runs that
// only find how many iterations to make are left out of it.
std::map<int, std::map<int64_t, std::vector<double>>>& Medians() {
    static std::map<int, std::map<int64_t, std::vector<double>>> medians;
    return medians;
}

// Overlapping pairs of agents at the end, each counted once, a member: how packed the crowd
// still is, which the separation's work grows with.
double OverlapsPerMember(const std::vector<NavMeshAgent*>& crowd) {
    long long pairs = 0;
    for (size_t i = 0; i < crowd.size(); ++i)
        for (size_t j = i + 1; j < crowd.size(); ++j) {
            const Vector3 d = crowd[j]->transform()->position() - crowd[i]->transform()->position();
            const float reach = crowd[i]->radius + crowd[j]->radius;
            if (d.x * d.x + d.z * d.z < reach * reach && std::fabs(d.y) < 1) ++pairs;
        }
    return crowd.empty() ? 0 : static_cast<double>(pairs) / static_cast<double>(crowd.size());
}

void BM_CrowdFiring(benchmark::State& state) {
    const int members = static_cast<int>(state.range(0));
    RegisterPlatformTypes(TypeRegistry::Get());
    RegisterGameTypes(TypeRegistry::Get());
    Time::Reset();
    Random::InitState(7);
    TemplateLibrary templates;
    DataErrors errors;
    templates.Load({DataDir() + "bullets.json", DataDir() + "characters.json"}, errors);
    Scene scene;
    Scene::SetCurrent(&scene);
    auto doc = SceneDocument::FromText(kScene, "crowd_bench.json", errors);
    if (doc) LoadScene(scene, *doc, templates, errors);
    if (!errors.empty()) {
        state.SkipWithError("the bench scene did not load");
        return;
    }
    Transform& carrier = scene.Find("Carrier")->transform();
    const GameObject& member = *templates.Find("Character0");
    std::vector<NavMeshAgent*> crowd;
    const int side = 1 + static_cast<int>(std::sqrt(static_cast<float>(members)));
    for (int i = 0; i < members; ++i) {
        const Vector3 at(-4 + 8.0f * (i % side) / side, 0, -2.0f * (i / side) / side * 4);
        GameObject* m = scene.Instantiate(member, at, Quaternion(1, 0, 0, 0), &carrier);
        m->GetComponent<CharacterController>()->StartSystem(0, false);
        crowd.push_back(m->GetComponent<NavMeshAgent>());
    }
    float z = 0;
    auto frame = [&] {
        z += 5 * kDt;  // the crowd runs at 5 units a second
        carrier.SetPosition(Vector3(0, 0, z));
        scene.Step(kDt);
    };
    for (int i = 0; i < 240; ++i) frame();
    bench::FrameTimes times;
    times.Reserve(100000);
    const long long allocations = bench::Allocations();
    for (auto _ : state) state.SetIterationTime(times.Time(frame));
    state.counters["allocs_per_frame"] = static_cast<double>(bench::Allocations() - allocations) /
                                         static_cast<double>(state.iterations());
    state.counters["median_ms"] = times.Median() * 1e3;
    Medians()[members][static_cast<int64_t>(state.iterations())].push_back(times.Median() * 1e3);
    int flying = 0;
    scene.ForEachObject([&](GameObject& go) {
        if (go.activeInHierarchy() && go.CompareTag("Bullet")) ++flying;
    });
    state.counters["bullets"] = flying;
    state.counters["pairs_per_member"] = OverlapsPerMember(crowd);
    scene.Clear();
    Scene::SetCurrent(nullptr);
}

BENCHMARK(BM_CrowdFiring)
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The median of the runs with the most iterations: the timed ones.
double MedianOf(const std::map<int64_t, std::vector<double>>& runs) {
    if (runs.empty()) return 0;
    std::vector<double> v = runs.rbegin()->second;
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Over the repetitions, the median of each run's median frame.
    const double small = MedianOf(Medians()[200]), big = MedianOf(Medians()[800]);
    if (small > 0 && big > 0)
        std::printf(
            "\ncrowd step, median frame: 200 members %.3f ms, 800 members %.3f ms, "
            "ratio 800/200 %.2f\n",
            small, big, big / small);
    return 0;
}
