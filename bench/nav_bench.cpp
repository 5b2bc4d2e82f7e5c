// Navigation costs: the navmesh build of a level's ground, and one agent step for crowds of
// 150, 300 and 800 agents, on our steering and on DetourCrowd (with its obstacle avoidance)
// side by side in the same run.
//   Regroup: members under a carrier that moves every frame, each sent to the carrier every
//            frame, so they pack around it (the crowd calling its members back).
//   Walk:    agents walking the length of the track in a loose block, turned back at the ends.
// The agent benchmarks time StepAgents alone; moving the carrier and setting destinations
// (the game's Update) is left out.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavTypes.h"
#include "platform/nav/NavWorld.h"
#include "support/DetourCrowdDriver.h"

namespace {

using namespace hl;

constexpr float kDt = 1.0f / 60.0f;

NavBox Ground(float width, float length) {
    return NavBox{{0, -0.5f, 0}, {width / 2, 0.5f, length / 2}, 0};
}

void Register() {
    RegisterPlatformTypes(TypeRegistry::Get());
    RegisterNavTypes(TypeRegistry::Get());
}

// arg 0: cell size in centimetres.
void BM_NavBuild_20x400(benchmark::State& state) {
    Register();
    Scene scene;
    NavWorld& world = scene.System<NavWorld>();
    world.settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
    double ms = 0;
    for (auto _ : state) {
        if (!world.Build({Ground(20, 400)})) state.SkipWithError(world.error().c_str());
        ms += world.buildMilliseconds();
    }
    state.counters["tiles"] = world.builtTiles();
    state.counters["polygons"] = world.builtPolygons();
    state.counters["build_ms"] = ms / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NavBuild_20x400)->Arg(25)->Arg(20)->Unit(benchmark::kMillisecond);

struct Crowd {
    Scene scene;
    NavWorld* world = nullptr;
    GameObject* carrier = nullptr;
    std::vector<NavMeshAgent*> agents;
    float carrierSpeed = 4;
};

void Report(benchmark::State& state, int n) {
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["per_agent"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Times one StepAgents; `before` runs untimed first.
template <class F>
void TimedSteps(benchmark::State& state, NavWorld& world, F&& before) {
    for (auto _ : state) {
        before();
        const auto t0 = std::chrono::steady_clock::now();
        world.StepAgents(kDt);
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}

// args: agents, 0 our steering / 1 DetourCrowd.
void BM_NavRegroup(benchmark::State& state) {
    Register();
    Random::InitState(7);
    const int n = static_cast<int>(state.range(0));
    Crowd c;
    c.world = &c.scene.System<NavWorld>();
    if (!c.world->Build({Ground(20, 400)})) state.SkipWithError(c.world->error().c_str());
    if (state.range(1) != 0) c.world->UseDriver(std::make_unique<DetourCrowdDriver>());
    c.carrier = c.scene.CreateGameObject("Crowd");
    c.carrier->transform().SetPosition({0, 0, -150});
    const float spread = std::sqrt(static_cast<float>(n)) * 0.5f;
    for (int i = 0; i < n; ++i) {
        GameObject* go = c.scene.CreateGameObject("Member", &c.carrier->transform());
        go->transform().SetLocalPosition(
            {Random::Range(-spread, spread), 0, Random::Range(-spread, spread)});
        auto* a = go->AddComponent<NavMeshAgent>();
        a->radius = 0.4f;
        c.agents.push_back(a);
    }
    float dir = 1;
    auto frame = [&] {
        Transform& t = c.carrier->transform();
        Vector3 p = t.position() + Vector3(0, 0, dir * c.carrierSpeed * kDt);
        if (std::fabs(p.z) > 150) dir = -dir;
        t.SetPosition(p);
        for (auto* a : c.agents) a->SetDestination(p);
    };
    for (int i = 0; i < 120; ++i) {  // let the pack form
        frame();
        c.world->StepAgents(kDt);
    }
    TimedSteps(state, *c.world, frame);
    Report(state, n);
}
BENCHMARK(BM_NavRegroup)
    ->ArgNames({"agents", "crowd"})
    ->ArgsProduct({{150, 300, 800}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// args: agents, 0 our steering / 1 DetourCrowd.
void BM_NavWalk(benchmark::State& state) {
    Register();
    const int n = static_cast<int>(state.range(0));
    Crowd c;
    c.world = &c.scene.System<NavWorld>();
    if (!c.world->Build({Ground(20, 400)})) state.SkipWithError(c.world->error().c_str());
    if (state.range(1) != 0) c.world->UseDriver(std::make_unique<DetourCrowdDriver>());
    const int perRow = 12;
    for (int i = 0; i < n; ++i) {
        const float x = -8.25f + 1.5f * static_cast<float>(i % perRow);
        const float z = -150 + 1.5f * static_cast<float>(i / perRow);
        GameObject* go = c.scene.CreateGameObject("Walker");
        go->transform().SetPosition({x, 0, z});
        auto* a = go->AddComponent<NavMeshAgent>();
        a->radius = 0.4f;
        a->SetDestination({x, 0, z + 300});
        c.agents.push_back(a);
    }
    auto frame = [&] {
        for (auto* a : c.agents)
            if (!a->hasPath) {
                const Vector3 p = a->transform()->position();
                a->SetDestination({p.x, 0, p.z > 0 ? -180.0f : 180.0f});
            }
    };
    for (int i = 0; i < 60; ++i) c.world->StepAgents(kDt);
    TimedSteps(state, *c.world, frame);
    Report(state, n);
}
BENCHMARK(BM_NavWalk)
    ->ArgNames({"agents", "crowd"})
    ->ArgsProduct({{150, 300, 800}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
