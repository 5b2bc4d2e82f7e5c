#include <gtest/gtest.h>

#include <algorithm>

#include "CombatScene.h"
#include "game/combat/CharacterController.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/RigidBody.h"

namespace hl::test {
namespace {

constexpr float kGravity = 9.81f;

// Ground whose top is at y = 0 and a flat pad on it at z = 5.
constexpr const char* kPadScene =
    R"({"name": "Ground", "tag": "Ground", "layer": "Ground", "position": [0, -0.5, 0],)"
    R"( "components": {"BoxCollider": {"size": [40, 1, 40]}, "NavGround": {"size": [40, 1, 40]}}},)"
    R"({"name": "Pad", "tag": "Jumper", "position": [0, 0.05, 5],)"
    R"( "components": {"BoxCollider": {"size": [2, 0.1, 2]}}})";

class JumpPadTest : public CombatScene {
  protected:
    void SetUp() override {
        CombatScene::SetUp();
        ASSERT_TRUE(LoadCombat(kPadScene, true));
        GameObject* go = Spawn("Character0", Vector3(0, 0, 0));
        member = go->GetComponent<CharacterController>();
        body = go->GetComponent<RigidBody>();
        agent = go->GetComponent<NavMeshAgent>();
        Step(2);
    }
    float y() { return member->transform()->position().y; }

    CharacterController* member = nullptr;
    RigidBody* body = nullptr;
    NavMeshAgent* agent = nullptr;
};

TEST_F(JumpPadTest, APadThrowsTheMemberUpWithOneStepOfForceAndTheGroundCatchesIt) {
    ASSERT_TRUE(body->isKinematic);
    ASSERT_TRUE(agent->enabled());
    member->transform()->SetPosition(Vector3(0, 0, 5));  // walks onto the pad
    Step();
    EXPECT_FALSE(body->isKinematic);
    EXPECT_FALSE(agent->enabled()) << "the agent would hold it on the mesh";
    // The pad is behind the crowd once it is in the air.
    scene.Find("Pad")->SetActive(false);

    // A force of 400 on one unit of mass for one step, then gravity alone.
    const float dt = Time::fixedDeltaTime;
    const float launch = 400 * dt / body->mass;
    Step();
    const float v1 = body->velocity.y;
    EXPECT_NEAR(v1, launch, kGravity * dt + 1e-3f) << "a force, not an impulse of 400";
    Step();
    EXPECT_NEAR(body->velocity.y, v1 - kGravity * dt, 1e-3f) << "the force acts only once";

    float top = y();
    int frames = 0;
    while (!body->isKinematic && frames < 300) {
        Step();
        top = std::max(top, y());
        ++frames;
    }
    EXPECT_NEAR(top, launch * launch / (2 * kGravity), 0.15f);
    // Up and down again: twice the time to the top.
    EXPECT_NEAR((frames + 2) * dt, 2 * launch / kGravity, 0.1f);

    ASSERT_TRUE(body->isKinematic) << "landed on the ground";
    EXPECT_EQ(body->velocity, Vector3(0));
    EXPECT_TRUE(agent->enabled());
    EXPECT_NEAR(y(), 0, 0.15f);
    const Vector3 landed = member->transform()->position();
    Step(30);
    EXPECT_NEAR(glm::length(member->transform()->position() - landed), 0, 0.15f)
        << "stays on the ground";
}

}  // namespace
}  // namespace hl::test
