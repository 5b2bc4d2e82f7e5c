// Costs of the engine core per frame: Update dispatch, routine resumption, cloning (with the
// heap allocations a clone takes, support/AllocationCounter.h).
#include <benchmark/benchmark.h>

#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "support/AllocationCounter.h"

namespace {

using namespace hl;

class Ticker : public Component {
  public:
    int ticks = 0;
    float speed = 1;
    // Next to no work, so that the measured time is the cost of reaching the component.
    void Update() override { ++ticks; }
};

class Looper : public Component {
  public:
    int laps = 0;
    // Never finishes by itself: each lap suspends until the next frame, which gives one resumption
    // per routine per step.
    Routine Loop() {
        for (;;) {
            ++laps;
            co_await NextFrame();
        }
    }
};

// Each benchmark calls this first, and the library may enter a benchmark function several times
// while it settles the iteration count, so registering the same types again has to be harmless.
void Register() {
    auto& r = TypeRegistry::Get();
    RegisterPlatformTypes(r);
    r.Type<Ticker>("Ticker").Field("speed", &Ticker::speed);
    r.Type<Looper>("Looper").Field("laps", &Looper::laps);
}

void BM_UpdateDispatch(benchmark::State& state) {
    Register();
    Time::Reset();
    Scene scene;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) scene.CreateGameObject("t")->AddComponent<Ticker>();
    // One step outside the timing, so that first-frame work is not averaged into the steady cost.
    scene.Step(1 / 60.f);
    for (auto _ : state) scene.Step(1 / 60.f);
    state.SetItemsProcessed(state.iterations() * n);
    // Rate and invert together turn the count into seconds per update: 100 steps of 10000
    // components in 0.02 s show as 20 ns.
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RoutinesResumed(benchmark::State& state) {
    Register();
    Time::Reset();
    Scene scene;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* l = scene.CreateGameObject("r")->AddComponent<Looper>();
        l->StartRoutine(l->Loop());
    }
    // Takes the routines through their first frame untimed; the loop below then measures
    // resumptions only.
    scene.Step(1 / 60.f);
    for (auto _ : state) scene.Step(1 / 60.f);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutinesResumed)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CloneAndDestroy(benchmark::State& state) {
    Register();
    Time::Reset();
    // The template stays in a scene of its own that is never stepped, so the timed scene holds
    // nothing but clones.
    Scene assets(true);
    Scene scene;
    // A five-object template: a root with four parts, components with fields and references.
    GameObject* root = assets.CreateGameObject("Zombie");
    root->AddComponent<Ticker>()->speed = 3;
    for (int i = 0; i < 4; ++i) {
        GameObject* part = assets.CreateGameObject("Part", &root->transform());
        part->transform().SetLocalPosition({0, float(i), 0});
        part->AddComponent<Ticker>();
    }
    const int n = static_cast<int>(state.range(0));
    std::vector<GameObject*> made(n);
    // Read once the template and `made` are allocated, which keeps the setup out of the count.
    const long long before = bench::Allocations();
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            made[i] = scene.Instantiate(*root, Vector3(float(i), 0, 0), math::Identity());
        for (int i = 0; i < n; ++i) scene.Destroy(made[i]);
        // Timed with the rest, so that whatever work Destroy leaves to the frame is paid in the
        // iteration that caused it.
        scene.Step(1 / 60.f);
    }
    // Covers the whole loop, so allocations made by Destroy and Step count too: 600000 over 50
    // iterations of 1000 clones give 12 per clone.
    state.counters["allocs_per_clone"] = static_cast<double>(bench::Allocations() - before) /
                                         static_cast<double>(state.iterations() * n);
    state.SetItemsProcessed(state.iterations() * n);
    // Likewise the full cycle of one clone: making it, destroying it and its share of the step.
    state.counters["per_clone"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CloneAndDestroy)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
