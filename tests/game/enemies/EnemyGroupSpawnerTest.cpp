/*
 * Checks a pack of zombies that stands idle on the track until the crowd comes near, then starts
 * running and is handed over to the main spawner's list. The pack keeps two lists: enemyList holds
 * what it created, while myEnemiesList loses those that died before the release. The tests load
 * the pack at a chosen distance, move the crowd and step time, then compare both lists with the
 * spawner's.
 */
#include <gtest/gtest.h>

#include "EnemyScene.h"
#include "game/enemies/EnemyGroupSpawner.h"
#include "game/enemies/EnemySpawner.h"
#include "platform/nav/NavMeshAgent.h"

namespace hl::test {
namespace {

// The game's pack at `z` ahead of a crowd standing at the origin, turned to face it as a level
// places it, and a main spawner that is never started (it only takes the pack over).
class EnemyGroupSpawnerTest : public EnemyScene {
  protected:
    // Uses EXPECT because gtest's fatal assertions work only in functions returning void. The half
    // turn about y makes the pack face -z, back towards the origin.
    EnemyGroupSpawner& LoadPack(float z) {
        const std::string data = std::string(HORDELINE_SOURCE_DIR) + "/data/templates/";
        EXPECT_TRUE(LoadTemplates({data + "zombies.json", data + "setpieces.json"}));
        EXPECT_TRUE(LoadEnemies(1, R"({"name": "Spawner", "position": [0, 0, 900],
              "components": {"EnemySpawner": {}}},
            {"name": "Pack", "template": "ZombiePack", "rotation": [0, 180, 0],
              "position": [0, 0, )" + std::to_string(z) +
                                       "]}"));
        return *scene.Find("Pack")->GetComponent<EnemyGroupSpawner>();
    }
    static Enemy& Zombie(const ObjectRef<GameObject>& ref) { return *ref->GetComponent<Enemy>(); }
};

// One draw is compared with 10 and then 40, so the second threshold includes the first: 0 to 9
// give index 2, 10 to 39 give index 1 and the rest index 0. The cases sit on both sides of each
// edge.
TEST_F(EnemyGroupSpawnerTest, KindsFollowTheBossThenBigThresholdsOnTheSameDraw) {
    struct Case {
        int draw;
        int index;
    };
    for (Case c : {Case{0, 2}, Case{9, 2}, Case{10, 1}, Case{39, 1}, Case{40, 0}, Case{149, 0}})
        EXPECT_EQ(EnemyGroupSpawner::DrawIndex(c.draw, 10, 40), c.index) << c.draw;
}

TEST_F(EnemyGroupSpawnerTest, WaitsIdleThenReleasesTheLivingOnesWhenTheCrowdIsNear) {
    EnemyGroupSpawner& pack = LoadPack(100);
    EnemySpawner& spawner = *EnemySpawner::instance;
    ASSERT_EQ(pack.enemyList.size(), static_cast<size_t>(pack.maxEnemyCount));
    EXPECT_EQ(pack.myEnemiesList.size(), pack.enemyList.size());
    for (const auto& ref : pack.enemyList) {
        ASSERT_TRUE(ref);
        EXPECT_EQ(ref->transform().parent(), pack.transform());
        EXPECT_LE(glm::distance(ref->transform().position(), pack.transform()->position()),
                  EnemyGroupSpawner::kScatter + 1e-3f);
        EXPECT_FALSE(Zombie(ref).isMoving);
        // Waiting zombies have the wide agent radius; the release narrows it to 0.15, which is
        // checked below.
        EXPECT_FLOAT_EQ(ref->GetComponent<NavMeshAgent>()->radius, 0.4f);
    }
    StepSeconds(3);
    EXPECT_FALSE(pack.isReleased);
    EXPECT_TRUE(spawner.enemyList.empty());

    // Two are shot dead while waiting, and one of them is taken from the pool and running
    // again elsewhere by the time the crowd comes within 30.
    ObjectRef<GameObject> dead = pack.enemyList[0];
    ObjectRef<GameObject> revived = pack.enemyList[1];
    Zombie(dead).Die();
    Zombie(revived).Die();
    // A dead zombie needs a moment before it is pooled, and the revival below makes sense only
    // after that.
    StepSeconds(1.2f);
    ASSERT_FALSE(revived->activeSelf());  // pooled
    revived->SetActive(true);
    // This zombie is alive and moving again at the release, so its state at that moment cannot
    // show that it left the pack; the death has to be remembered from when it happened.
    Zombie(revived).SetDefaults(3, 7, false, true);
    // The pack stands at 100, so the crowd is now 28 away, inside the range of 30.
    CharacterParent::instance->transform()->SetPosition(Vector3(0, 0, 72));
    StepSeconds(1.1f);
    ASSERT_TRUE(pack.isReleased);
    EXPECT_EQ(pack.myEnemiesList.size(), pack.enemyList.size() - 2);
    ASSERT_EQ(spawner.enemyList.size(), pack.myEnemiesList.size());
    for (size_t i = 0; i < spawner.enemyList.size(); ++i) {
        // Compared index by index: the spawner receives the survivors in the pack's own order.
        EXPECT_EQ(spawner.enemyList[i].get(), pack.myEnemiesList[i].get());
        EXPECT_NE(spawner.enemyList[i].get(), dead.get());
        EXPECT_NE(spawner.enemyList[i].get(), revived.get());
        Enemy& e = Zombie(spawner.enemyList[i]);
        EXPECT_TRUE(e.isMoving);
        EXPECT_FLOAT_EQ(e.GetComponent<NavMeshAgent>()->radius, 0.15f);
        // Along the pack's facing: towards the crowd.
        EXPECT_LT(e.transform()->forward().z, -0.99f);
    }
}

// At 20 the crowd is within range from the start, so the pack counts as released at once with
// nothing handed over. Its zombies still exist, but they stay idle even after five seconds.
TEST_F(EnemyGroupSpawnerTest, ACrowdAlreadyNearGetsAnEmptyPackAndTheZombiesStayBehind) {
    EnemyGroupSpawner& pack = LoadPack(20);
    EnemySpawner& spawner = *EnemySpawner::instance;
    EXPECT_TRUE(pack.isReleased);
    EXPECT_TRUE(spawner.enemyList.empty());
    ASSERT_EQ(pack.enemyList.size(), static_cast<size_t>(pack.maxEnemyCount));
    StepSeconds(5);
    EXPECT_TRUE(spawner.enemyList.empty());
    for (const auto& ref : pack.enemyList) {
        ASSERT_TRUE(ref);
        EXPECT_FALSE(Zombie(ref).isMoving);
    }
}

}  // namespace
}  // namespace hl::test
