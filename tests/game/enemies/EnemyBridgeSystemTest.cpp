/*
 * Checks that zombies placed on a bridge wait on its deck, leap off once when a crowd member's
 * collider is handed to the bridge, and end as corpses that are destroyed instead of pooled. The
 * fixture loads the templates and a small scene; the tests then call OnTriggerEnter themselves,
 * step the simulated time and read positions and velocities back. A main spawner shares the scene,
 * so its empty list shows that these zombies are not counted as its own.
 */
#include <gtest/gtest.h>

#include "EnemyScene.h"
#include "game/enemies/EnemyBridgeSystem.h"
#include "game/enemies/EnemySpawner.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace hl::test {
namespace {

// The game's bridge 50 ahead over a road, with a main spawner that must never hear of it.
class EnemyBridgeSystemTest : public EnemyScene {
  protected:
    void SetUp() override {
        EnemyScene::SetUp();
        const std::string data = std::string(HORDELINE_SOURCE_DIR) + "/data/templates/";
        // Templates go in before the scene, because the Bridge entry refers to one by name.
        ASSERT_TRUE(LoadTemplates({data + "zombies.json", data + "setpieces.json"}));
        ASSERT_TRUE(LoadEnemies(1, R"({"name": "Spawner", "position": [0, 0, 900],
              "components": {"EnemySpawner": {}}},
            {"name": "Road", "tag": "Ground", "layer": "Ground", "position": [0, -0.5, 40],
              "components": {"BoxCollider": {"size": [30, 1, 80]}}},
            {"name": "Bridge", "template": "ZombieBridge", "position": [0, 0, 50]},
            {"name": "Stranger", "layer": "Enemy", "position": [0, 0, 20],
              "components": {"BoxCollider": {"isTrigger": true}}},
            {"name": "Sign", "layer": "Trigger", "position": [0, 0, 20],
              "components": {"BoxCollider": {"isTrigger": true}}})"));
        bridge = scene.Find("Bridge")->GetComponent<EnemyBridgeSystem>();
    }
    // A crowd member facing the way the crowd runs.
    Collider& Member(const Vector3& at) {
        GameObject* go =
            scene.Instantiate(*templates.Find("Character0"), at, Quaternion(1, 0, 0, 0));
        return *go->GetComponent<Collider>();
    }
    Collider& Get(const char* name) { return *scene.Find(name)->GetComponent<Collider>(); }

    EnemyBridgeSystem* bridge = nullptr;
};

TEST_F(EnemyBridgeSystemTest, ZombiesWaitOnTheirPlacesAndOnlyLayerSevenSetsThemOff) {
    // Asserted first: with an empty list the loops below would pass without checking a zombie.
    ASSERT_EQ(bridge->enemyList.size(), static_cast<size_t>(bridge->spawnCount));
    EXPECT_EQ(bridge->enemySpawnT.size(), 1u);  // six places, five used
    for (const auto& ref : bridge->enemyList) {
        ASSERT_TRUE(ref);
        Enemy& e = *ref->GetComponent<Enemy>();
        EXPECT_TRUE(e.isSuicide);
        EXPECT_FALSE(e.isMoving);
        EXPECT_NEAR(ref->transform().position().y, 4, 1e-4f);
        EXPECT_NEAR(ref->transform().position().z, 50, EnemyBridgeSystem::kScatter + 1e-3f);
    }
    // Two seconds without a trigger: gravity or a stray start would show as a height other than 4.
    StepSeconds(2);
    for (const auto& ref : bridge->enemyList) EXPECT_NEAR(ref->transform().position().y, 4, 1e-4f);

    // The handler is called directly, so where these two colliders stand plays no part, just their
    // layers.
    bridge->OnTriggerEnter(Get("Stranger"));
    bridge->OnTriggerEnter(Get("Sign"));
    StepSeconds(1);
    EXPECT_FALSE(bridge->isSuicide);
    for (const auto& ref : bridge->enemyList) EXPECT_NEAR(ref->transform().position().y, 4, 1e-4f);
    EXPECT_TRUE(EnemySpawner::instance->enemyList.empty());
}

TEST_F(EnemyBridgeSystemTest, TheLeapGoesOnceTowardsThePointBehindTheMemberAndEndsOnTheRoad) {
    // 20 short of the bridge: the point 6 behind it lies 36 short.
    bridge->OnTriggerEnter(Member(Vector3(0, 0, 30)));
    EXPECT_TRUE(bridge->isSuicide);
    StepSeconds(0.6f);  // every zombie is in the air by now, the first one falling
    const auto& first = bridge->enemyList.front();
    ASSERT_TRUE(first);
    // Kept for comparison after the second trigger: a new leap would push this value up, while
    // plain falling makes it more negative.
    const float fallingSpeed = first->GetComponent<RigidBody>()->velocity.y;
    EXPECT_LT(fallingSpeed, 0);
    for (const auto& ref : bridge->enemyList) {
        const Vector3 v = ref->GetComponent<RigidBody>()->velocity;
        // The vertical part is left out because gravity keeps changing it; the leap fixes the
        // speed over the ground.
        EXPECT_NEAR(glm::length(Vector3(v.x, 0, v.z)), EnemyBridgeSystem::kLeapForward, 0.2f);
        EXPECT_LT(v.z, -5);  // towards the crowd
    }

    // A second member changes nothing: nobody is thrown up again.
    bridge->OnTriggerEnter(Member(Vector3(3, 0, 28)));
    Step();
    EXPECT_LT(first->GetComponent<RigidBody>()->velocity.y, fallingSpeed);

    StepSeconds(1.4f);
    // A copy of the refs, so that the last checks still cover each zombie even if the bridge's own
    // list changes meanwhile.
    std::vector<ObjectRef<GameObject>> zombies = bridge->enemyList;
    for (const auto& ref : zombies) {
        ASSERT_TRUE(ref);
        Enemy& e = *ref->GetComponent<Enemy>();
        EXPECT_TRUE(e.isDie);
        EXPECT_FLOAT_EQ(ref->transform().position().y, 0.15f);
        EXPECT_LT(ref->transform().position().z, 45);  // 4 high: about 8 out from the deck
        EXPECT_GT(ref->transform().position().z, 38);
    }
    StepSeconds(1.6f);
    // An ObjectRef tests false once its object is destroyed, so this tells destruction from mere
    // deactivation.
    for (const auto& ref : zombies) EXPECT_FALSE(ref);  // gone, never pooled
    EXPECT_TRUE(pool().zombiePool[0].empty());
    EXPECT_TRUE(EnemySpawner::instance->enemyList.empty());
}

}  // namespace
}  // namespace hl::test
