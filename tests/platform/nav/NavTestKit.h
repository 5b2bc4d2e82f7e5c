#pragma once
// A scene with a navigation world over flat ground, stepped at 60 frames a second.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavTypes.h"
#include "platform/nav/NavWorld.h"

namespace hl::navtest {

constexpr float kDt = 1.0f / 60.0f;

// Ground whose top face is at y = 0, width along x and length along z.
inline NavBox Ground(float width, float length, Vector3 centre = {0, 0, 0}, float yaw = 0) {
    return NavBox{centre + Vector3(0, -0.5f, 0), {width / 2, 0.5f, length / 2}, yaw};
}

inline float Distance2D(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

inline float PathLength(const std::vector<Vector3>& corners) {
    float len = 0;
    for (size_t i = 1; i < corners.size(); ++i) len += Distance2D(corners[i - 1], corners[i]);
    return len;
}

class NavTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterPlatformTypes(TypeRegistry::Get());
        RegisterNavTypes(TypeRegistry::Get());
        Time::Reset();
        Scene::SetCurrent(&scene);
    }
    void TearDown() override { Scene::SetCurrent(nullptr); }

    NavWorld& World() { return scene.System<NavWorld>(); }

    NavMeshAgent* AddAgent(const Vector3& at, Transform* parent = nullptr) {
        GameObject* go = scene.CreateGameObject("Agent", parent);
        go->transform().SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Step(kDt);
    }

    // An agent sent past a wall walks around it, never through it, and arrives.
    void ExpectWalksAroundAWall() {
        const NavBox wall{{-3, 0.5f, 0}, {7, 0.5f, 1}, 0};
        ASSERT_TRUE(World().Build({Ground(20, 60)}, {wall}));
        NavMeshAgent* agent = AddAgent({-5, 0, -8});
        agent->SetDestination({-5, 0, 8});
        for (int i = 0; i < 60 * 20 && (agent->hasPath || i == 0); ++i) {
            Step();
            const Vector3 p = agent->transform()->position();
            ASSERT_FALSE(p.x < 4 && std::fabs(p.z) < 1)
                << "inside the wall at " << p.x << ", " << p.z;
        }
        EXPECT_FALSE(agent->hasPath);
        EXPECT_LT(Distance2D(agent->transform()->position(), {-5, 0, 8}), 0.06f);
    }

    // Steps until the agent has no path (at most `seconds`); the seconds it took.
    float WalkUntilArrived(NavMeshAgent& agent, float seconds) {
        int frames = 0;
        Step();
        ++frames;
        while (agent.hasPath && frames < seconds / kDt) {
            Step();
            ++frames;
        }
        return frames * kDt;
    }

    Scene scene;
};

}  // namespace hl::navtest
