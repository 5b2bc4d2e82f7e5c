// A 0.1-radius body at 85 units/s moves 1.42 units per 60 Hz step, twice the 0.7 units in which
// it overlaps a 0.5-thick box: stepped discretely, about half of the starts pass through
// unseen. The harness fires a fan of such bodies over every phase of the step and counts the
// misses, to show both that it sees tunnelling and that continuous collision removes it.
#include "PhysicsTestKit.h"
#include "platform/core/Layers.h"

namespace hl::physicstest {
namespace {

using TunnellingTest = PhysicsTest;

constexpr float kSpeed = 85;
constexpr int kShots = 120;

struct Shot {
    GameObject* go;
    TriggerLog* log;
};

std::vector<Shot> Fire(Scene& scene, bool continuous, bool trigger) {
    const int bullet = LayerMask::NameToLayer("Bullet");
    std::vector<Shot> shots;
    const float perStep = kSpeed / 60.0f;
    for (int k = 0; k < kShots; ++k) {
        // Phases spread over one step; lateral places on a grid across the box's face.
        const float phase = static_cast<float>(k) / kShots;
        const float y = -1.6f + 0.4f * static_cast<float>(k % 9);
        const float z = -1.6f + 0.4f * static_cast<float>((k / 9) % 9);
        GameObject* go = scene.CreateGameObject("Shot" + std::to_string(k));
        go->layer = bullet;
        go->transform().SetPosition({-3 - phase * perStep, y, z});
        auto* c = go->AddComponent<SphereCollider>();
        c->radius = 0.1f;
        c->isTrigger = trigger;
        auto* rb = go->AddComponent<RigidBody>();
        rb->useGravity = false;
        rb->continuous = continuous;
        rb->velocity = {kSpeed, 0, 0};
        shots.push_back({go, go->AddComponent<TriggerLog>()});
    }
    return shots;
}

void Wall(Scene& scene, bool trigger) {
    GameObject* wall = scene.CreateGameObject("Wall");
    auto* box = wall->AddComponent<BoxCollider>();
    box->size = {0.5f, 4, 4};
    box->isTrigger = trigger;
}

TEST_P(TunnellingTest, FastSmallTriggerBodiesMeetAThinBoxOnlyWithContinuousCollision) {
    world().SetLayerCollision(LayerMask::NameToLayer("Bullet"), LayerMask::NameToLayer("Bullet"),
                              false);
    for (bool wallIsTrigger : {true, false})
        for (bool continuous : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << "continuous " << continuous << " wall trigger " << wallIsTrigger);
            Wall(scene, wallIsTrigger);
            std::vector<Shot> shots = Fire(scene, continuous, true);
            Step(8);
            int misses = 0, doubles = 0;
            for (const Shot& s : shots) {
                ASSERT_GT(s.go->transform().position().x, 3) << "every shot went past the wall";
                misses += s.log->enters == 0;
                doubles += s.log->enters > 1;
            }
            if (continuous)
                EXPECT_EQ(misses, 0);
            else
                EXPECT_GT(misses, kShots / 4) << "the harness must see tunnelling";
            EXPECT_EQ(doubles, 0);
            scene.Clear();
        }
}

TEST_P(TunnellingTest, FastSmallSolidBodiesAreStoppedByAThinBoxOnlyWithContinuousCollision) {
    world().SetLayerCollision(LayerMask::NameToLayer("Bullet"), LayerMask::NameToLayer("Bullet"),
                              false);
    for (bool continuous : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "continuous " << continuous);
        Wall(scene, false);
        std::vector<Shot> shots = Fire(scene, continuous, false);
        Step(8);
        int through = 0;
        for (const Shot& s : shots) through += s.go->transform().position().x > 0.25f;
        if (continuous)
            EXPECT_EQ(through, 0);
        else
            EXPECT_GT(through, kShots / 4);
        scene.Clear();
    }
}

HL_PHYSICS_MODES(TunnellingTest);

}  // namespace
}  // namespace hl::physicstest
