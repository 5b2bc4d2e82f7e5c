// Cost of one physics step under the game's heaviest load: a crowd of kinematic members carried
// forward, zombies chasing it as dynamic bodies, and thousands of fast small bullets, in one
// world. Each scene runs with the grid broadphase and with everything in Bullet, with continuous
// collision for the bullets on and off, at full size and at a quarter, and a summary prints the
// cost per step and how it grows from the quarter scene to the full one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/GameLayers.h"
#include "platform/core/Layers.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace hl;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kCrowdSpeed = 6;
constexpr float kZombieSpeed = 3;
constexpr float kBulletSpeed = 85;
constexpr int kBulletLife = 30;  // steps: half a second, about 40 units of flight

// A zombie hit by a bullet sends it back to its pool, and dies at the third hit, as the game's
// enemies do.
class HitCounter : public Component {
  public:
    static inline int bulletLayer = 0;
    int hits = 0;
    void OnTriggerEnter(Collider& other) override {
        if (other.gameObject()->layer != bulletLayer) return;
        other.gameObject()->SetActive(false);
        ++hits;
    }
};

struct Load {
    int members;
    int zombies;
    int bullets;
};

class CrowdScene {
  public:
    CrowdScene(Scene& scene, const Load& load, PhysicsWorld::Broadphase mode, bool continuous)
        : scene_(scene), world_(scene.System<PhysicsWorld>()) {
        world_.SetBroadphase(mode);
        const int character = LayerMask::NameToLayer("Character");
        const int enemy = LayerMask::NameToLayer("Enemy");
        const int bullet = LayerMask::NameToLayer("Bullet");
        const int ground = LayerMask::NameToLayer("Ground");
        const int obstacle = LayerMask::NameToLayer("Obstacle");
        const int trigger = LayerMask::NameToLayer("Trigger");
        HitCounter::bulletLayer = bullet;
        world_.SetLayerCollision(bullet, bullet, false);
        world_.SetLayerCollision(bullet, character, false);
        world_.SetLayerCollision(character, character, false);
        world_.SetLayerCollision(bullet, trigger, false);

        GameObject* floor = Make("Ground", {0, -0.5f, 0}, ground);
        floor->AddComponent<BoxCollider>()->size = {40, 1, 40000};
        for (int i = 0; i < 40; ++i) {  // walls along the track and gates across it
            GameObject* wall = Make(
                "Obstacle", {i % 2 ? 9.0f : -9.0f, 1, 25.0f * static_cast<float>(i)}, obstacle);
            wall->AddComponent<BoxCollider>()->size = {1, 2, 10};
            GameObject* gate = Make("Gate", {0, 1, 30.0f * static_cast<float>(i) + 15}, trigger);
            auto* g = gate->AddComponent<BoxCollider>();
            g->size = {6, 2, 0.5f};
            g->isTrigger = true;
        }

        crowd_ = Make("Crowd", {0, 0, 0}, character);
        auto* crowdBody = crowd_->AddComponent<RigidBody>();
        crowdBody->isKinematic = true;
        auto* volume = crowd_->AddComponent<BoxCollider>();
        volume->size = {8, 2, 6};
        volume->center = {0, 1, 0};
        volume->isTrigger = true;
        const int columns = 20;
        for (int i = 0; i < load.members; ++i) {
            const float x = (static_cast<float>(i % columns) - columns / 2.0f) * 0.45f;
            const float z = -static_cast<float>(i / columns) * 0.45f;
            GameObject* m = Make("Member", {x, 0, z}, character, &crowd_->transform());
            auto* rb = m->AddComponent<RigidBody>();
            rb->isKinematic = true;
            auto* c = m->AddComponent<CapsuleCollider>();
            c->radius = 0.2f;
            c->height = 1.2f;
            c->center = {0, 0.6f, 0};
            members_.push_back(m);
        }
        for (int i = 0; i < load.zombies; ++i) {
            GameObject* z = Make("Zombie", ZombieSpawn(i), enemy);
            auto* rb = z->AddComponent<RigidBody>();
            rb->useGravity = false;
            rb->SetFreezeRotation(true, true, true);
            auto* body = z->AddComponent<CapsuleCollider>();
            body->radius = 0.35f;
            body->height = 1.8f;
            body->center = {0, 0.9f, 0};
            auto* reach = z->AddComponent<CapsuleCollider>();
            reach->radius = 0.45f;
            reach->height = 1.8f;
            reach->center = {0, 0.9f, 0};
            reach->isTrigger = true;
            zombies_.push_back({rb, z->AddComponent<HitCounter>()});
        }
        for (int i = 0; i < load.bullets; ++i) {
            GameObject* b = Make("Bullet", {0, -50, 0}, bullet);
            auto* rb = b->AddComponent<RigidBody>();
            rb->useGravity = false;
            rb->continuous = continuous;
            auto* c = b->AddComponent<SphereCollider>();
            c->radius = 0.1f;
            c->isTrigger = true;
            bullets_.push_back({rb, i % kBulletLife});
            Launch(bullets_.back(), i);
        }
    }

    // What the game does between two steps: carry the crowd, steer the zombies, fire.
    void Advance() {
        ++frame_;
        crowd_->transform().Translate({0, 0, kCrowdSpeed * kDt});
        const Vector3 target = crowd_->transform().position();
        for (size_t i = 0; i < zombies_.size(); ++i) {
            RigidBody* z = zombies_[i].rb;
            const Vector3 p = z->transform()->position();
            if (zombies_[i].life->hits >= 3 || p.z < target.z - 10) {
                // Dead or left behind: out of the pool again, ahead of the crowd.
                zombies_[i].life->hits = 0;
                z->transform()->SetPosition(ZombieSpawn(static_cast<int>(i)) +
                                            Vector3(0, 0, target.z));
                continue;
            }
            Vector3 d = target - p;
            d.y = 0;
            const float len = glm::length(d);
            z->SetVelocity(len > 1e-3f ? d / len * kZombieSpeed : Vector3(0));
        }
        // A bullet that hit or flew its time is fired again: the pool keeps them all in flight.
        for (size_t i = 0; i < bullets_.size(); ++i)
            if (++bullets_[i].age >= kBulletLife || !bullets_[i].rb->gameObject()->activeSelf())
                Launch(bullets_[i], static_cast<int>(i) + frame_);
    }

    PhysicsWorld& world() { return world_; }

  private:
    struct Shot {
        RigidBody* rb;
        int age;
    };
    struct Zombie {
        RigidBody* rb;
        HitCounter* life;
    };

    GameObject* Make(const char* name, Vector3 at, int layer, Transform* parent = nullptr) {
        GameObject* go = scene_.CreateGameObject(name, parent);
        go->layer = layer;
        go->transform().SetLocalPosition(at);
        return go;
    }

    static Vector3 ZombieSpawn(int i) {
        return {static_cast<float>(i % 15) - 7.0f, 0.0f,
                20.0f + 1.3f * static_cast<float>(i / 15 % 30)};
    }

    // A pooled bullet: hidden, placed at a member's muzzle, shown, and sent forward.
    void Launch(Shot& s, int seed) {
        GameObject* go = s.rb->gameObject();
        go->SetActive(false);
        const GameObject* m = members_[static_cast<size_t>(seed * 7919) % members_.size()];
        go->transform().SetPosition(m->transform().position() + Vector3(0, 1, 0.4f));
        go->SetActive(true);
        s.rb->SetVelocity({0, 0, kBulletSpeed});
        s.age = 0;
    }

    Scene& scene_;
    PhysicsWorld& world_;
    GameObject* crowd_ = nullptr;
    std::vector<GameObject*> members_;
    std::vector<Zombie> zombies_;
    std::vector<Shot> bullets_;
    int frame_ = 0;
};

std::map<std::string, double>& Results() {
    static std::map<std::string, double> results;
    return results;
}

std::string Key(PhysicsWorld::Broadphase mode, bool continuous) {
    return std::string(mode == PhysicsWorld::Broadphase::Grid ? "grid + Bullet solids"
                                                              : "plain Bullet") +
           (continuous ? ", continuous bullets" : ", discrete bullets");
}

// Arguments: broadphase (0 grid, 1 Bullet), continuous (0, 1), divisor of the load (1 or 4).
void BM_PhysicsStep(benchmark::State& state) {
    const auto mode =
        state.range(0) == 0 ? PhysicsWorld::Broadphase::Grid : PhysicsWorld::Broadphase::Bullet;
    const bool continuous = state.range(1) != 0;
    const int div = static_cast<int>(state.range(2));
    TypeRegistry& registry = TypeRegistry::Get();
    RegisterPlatformTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterGameLayers();  // the scene is laid out on the game's layers
    Time::Reset();
    Scene scene;
    const Load load{300 / div, 150 / div, 2000 / div};
    CrowdScene crowd(scene, load, mode, continuous);
    for (int i = 0; i < 60; ++i) {  // a second of play first, so contacts have formed
        crowd.Advance();
        crowd.world().Step(kDt);
    }
    std::vector<double> steps;
    for (auto _ : state) {
        crowd.Advance();
        const auto t0 = std::chrono::steady_clock::now();
        crowd.world().Step(kDt);
        const auto t1 = std::chrono::steady_clock::now();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        steps.push_back(s);
        state.SetIterationTime(s);
    }
    // The median step: the machine is shared, and a step that lost its core to another
    // program says nothing about physics.
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() / 2),
                     steps.end());
    const double median = steps.empty() ? 0 : steps[steps.size() / 2] * 1e3;
    state.counters["median_ms"] = median;
    const PhysicsWorld::Stats st = crowd.world().stats();
    state.counters["solver_bodies"] = st.solverBodies;
    state.counters["free_bodies"] = st.freeBodies;
    state.counters["colliders"] = st.colliders;
    state.counters["touching"] = st.touchingPairs;
    state.counters["enters_per_step"] =
        static_cast<double>(st.enters) / static_cast<double>(60 + state.iterations());
    Results()[Key(mode, continuous) + (div == 1 ? "|full" : "|quarter")] = median;
}
BENCHMARK(BM_PhysicsStep)
    ->ArgNames({"bullet_broadphase", "continuous", "div"})
    ->ArgsProduct({{0, 1}, {1, 0}, {4, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf(
        "\nphysics step, median ms (300 members, 150 zombies, 2000 bullets; quarter: 75, 37, "
        "500)\n");
    std::printf("%-44s %9s %9s %8s\n", "world", "quarter", "full", "growth");
    for (bool continuous : {true, false})
        for (auto mode : {PhysicsWorld::Broadphase::Grid, PhysicsWorld::Broadphase::Bullet}) {
            const std::string k = Key(mode, continuous);
            auto q = Results().find(k + "|quarter");
            auto f = Results().find(k + "|full");
            if (q == Results().end() || f == Results().end()) continue;
            std::printf("%-44s %9.3f %9.3f %7.2fx\n", k.c_str(), q->second, f->second,
                        f->second / q->second);
        }
    return 0;
}
