// Cost of the tween phase: many live tweens advanced per frame, and the proof that a running
// frame allocates nothing (support/AllocationCounter.h counts them).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"
#include "support/AllocationCounter.h"

namespace {

using namespace hl;

constexpr float kFrame = 1.0f / 60.0f;

// One of each kind in turn, on its own object, long enough never to end during the run.
void StartMixedTween(Transform& t, float& value, int i, float duration) {
    const float f = static_cast<float>(i % 97);
    switch (i % 6) {
        case 0:
            Tween::Move(t, {f, 0, -f}, duration).SetEase(Ease::Linear);
            break;
        case 1:
            Tween::Rotate(t, {0, f * 3, 0}, duration).SetEase(Ease::OutBack);
            break;
        case 2:
            Tween::Scale(t, {2, 2, 2}, duration);
            break;
        case 3:
            Tween::PunchScale(t, {0.25f, 0.25f, 0.25f}, duration, 10, 1);
            break;
        case 4:
            Tween::Jump(t, {f, 0, f}, 3, 2, duration);
            break;
        default:
            Tween::Float(
                &t, [&value] { return value; }, [&value](float v) { value = v; }, f, duration);
            break;
    }
}

struct World {
    Scene scene;
    std::vector<Transform*> objects;
    std::vector<float> values;
    // Room for twice n slots: a tween that restarts from its completion holds two for a frame.
    explicit World(int n) : values(static_cast<size_t>(n), 0.0f) {
        RegisterPlatformTypes(TypeRegistry::Get());
        Time::Reset();
        Scene::SetCurrent(&scene);
        scene.System<TweenManager>().Reserve(2 * static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) objects.push_back(&scene.CreateGameObject("t")->transform());
    }
    ~World() { Scene::SetCurrent(nullptr); }
};

void Report(benchmark::State& state, long long allocations, int n) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["per_tween"] =
        benchmark::Counter(frames * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * n);
}

// n tweens of every kind running through the frame.
void BM_LiveTweensPerFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World w(n);
    for (int i = 0; i < n; ++i) StartMixedTween(*w.objects[i], w.values[i], i, 1e6f);
    for (int i = 0; i < 3; ++i) w.scene.Step(kFrame);
    const long long before = bench::Allocations();
    for (auto _ : state) w.scene.Step(kFrame);
    Report(state, bench::Allocations() - before, n);
    if (w.scene.System<TweenManager>().activeCount() != static_cast<size_t>(n))
        state.SkipWithError("tweens ended during the run");
}
BENCHMARK(BM_LiveTweensPerFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// n short tweens that restart from their completion: slots are recycled every frame.
void BM_TweenChurnPerFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World w(n);
    struct Restarter {
        Transform* t;
        int i;
        void operator()() const {
            const float d = 0.25f + 0.05f * static_cast<float>(i % 5);
            Tween::Scale(*t, Vector3(1.0f + static_cast<float>(i % 3)), d).OnComplete(*this);
        }
    };
    for (int i = 0; i < n; ++i) Restarter{w.objects[i], i}();
    for (int i = 0; i < 60; ++i) w.scene.Step(kFrame);
    const long long before = bench::Allocations();
    for (auto _ : state) w.scene.Step(kFrame);
    Report(state, bench::Allocations() - before, n);
}
BENCHMARK(BM_TweenChurnPerFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
