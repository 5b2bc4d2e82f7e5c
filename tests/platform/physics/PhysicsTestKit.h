/*
 * Holds the fixture, object builders and enter log shared by the physics tests. SetUp registers
 * the types and layers, makes the fixture's scene current and picks the broadphase before the test
 * body builds anything. Tests then add components through the helpers, advance frames with Step
 * and read transforms, counters or the log. A suite is an alias of PhysicsTest and runs only once
 * HL_PHYSICS_MODES has instantiated it.
 */
#pragma once
// A scene stepped at 60 frames per second, run once per broadphase: every rule must hold for
// the grid and for the all-Bullet world alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameLayers.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace hl::physicstest {

// Writes "self<other" for every trigger enter it hears, into one log shared by the test.
class TriggerLog : public Component {
  public:
    // The list is static, so it outlives each scene and keeps the order of enters across all
    // listeners.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    // Counts what this one component heard, for tests that care about one object rather than the
    // shared order.
    int enters = 0;
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        // The listener stands on the left: when Gate hears Walker the entry is "Gate<Walker".
        Log().push_back(gameObject()->name + "<" + other.gameObject()->name);
    }
};

inline std::string ModeName(const ::testing::TestParamInfo<PhysicsWorld::Broadphase>& info) {
    return info.param == PhysicsWorld::Broadphase::Grid ? "Grid" : "Bullet";
}

class PhysicsTest : public ::testing::TestWithParam<PhysicsWorld::Broadphase> {
  protected:
    void SetUp() override {
        auto& r = TypeRegistry::Get();
        RegisterPlatformTypes(r);
        RegisterGameLayers();  // the tests name the game's layers
        RegisterPhysicsTypes(r);
        r.Type<TriggerLog>("TriggerLog");
        Time::Reset();
        // Set after Reset and equal to the frame length Step passes, so that one frame is one
        // fixed step.
        Time::fixedDeltaTime = 1.0f / 60.0f;
        // Entries of an earlier test in the same process would otherwise still be here.
        TriggerLog::Log().clear();
        Scene::SetCurrent(&scene);
        world().SetBroadphase(GetParam());
    }
    // The scene is a member and dies with the fixture after this call, so the current pointer must
    // be dropped first.
    void TearDown() override { Scene::SetCurrent(nullptr); }

    PhysicsWorld& world() { return scene.System<PhysicsWorld>(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Step(1.0f / 60.0f);
    }
    static std::vector<std::string>& Log() { return TriggerLog::Log(); }

    GameObject* Make(const std::string& name, Vector3 position, int layer = 0,
                     Transform* parent = nullptr) {
        GameObject* go = scene.CreateGameObject(name, parent);
        go->layer = layer;
        // The parent is already attached here, and the position goes through SetPosition, not
        // SetLocalPosition.
        go->transform().SetPosition(position);
        return go;
    }
    BoxCollider* Box(GameObject* go, Vector3 size, bool trigger) {
        auto* c = go->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    SphereCollider* Sphere(GameObject* go, float radius, bool trigger) {
        auto* c = go->AddComponent<SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    RigidBody* Body(GameObject* go, bool kinematic, bool gravity = false) {
        auto* rb = go->AddComponent<RigidBody>();
        rb->isKinematic = kinematic;
        rb->useGravity = gravity;
        return rb;
    }
    TriggerLog* Listen(GameObject* go) { return go->AddComponent<TriggerLog>(); }

    Scene scene;
};

#define HL_PHYSICS_MODES(Suite)                                                         \
    INSTANTIATE_TEST_SUITE_P(Broadphase, Suite,                                         \
                             ::testing::Values(::hl::PhysicsWorld::Broadphase::Grid,    \
                                               ::hl::PhysicsWorld::Broadphase::Bullet), \
                             ::hl::physicstest::ModeName)

}  // namespace hl::physicstest
