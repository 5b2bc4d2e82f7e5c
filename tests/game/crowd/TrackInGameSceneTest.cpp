// The first level of the game scene run through its gates, pickup and finish line.
#include <gtest/gtest.h>

#include <string>

#include "CrowdFixture.h"
#include "game/combat/CharacterController.h"
#include "game/crowd/CharacterParent.h"
#include "game/crowd/PathFollower.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"

namespace hl::test {
namespace {

class TrackInGameSceneTest : public CrowdStoreFixture {
  protected:
    void LoadGame() { LoadShippedScene(10); }
    // Runs until the follower has travelled past distance, steering the crowd to x.
    void RunTo(float distance, float x) {
        PathFollower* follower = PathFollower::instance.get();
        ASSERT_NE(follower, nullptr);
        for (int i = 0; i < 60 * 60 && follower->distanceTravelled < distance; ++i) {
            if (!CharacterParent::instance->isMoving) break;
            Transform& t = *CharacterParent::instance->transform();
            t.SetLocalPosition(Vector3(x, t.localPosition().y, t.localPosition().z));
            Step();
        }
        Step(2);
    }
};

TEST_F(TrackInGameSceneTest, GatesPickupAndFinishOfTheFirstLevel) {
    LoadGame();
    CharacterParent* crowd = CharacterParent::instance.get();
    ASSERT_NE(crowd, nullptr);
    crowd->CharacterSpawn(4, true);  // a few more than a first run's one
    // Zombies far away: the counts here are the gates' alone.
    for (auto& spawner : LevelController::instance->enemySpawners)
        if (spawner) spawner->transform().SetPosition(Vector3(0, 0, 10000));
    Step();
    const int start = crowd->characterCount;
    ASSERT_GT(start, 1);
    GameManager::Instance->StartGame();

    RunTo(28, 2.5f);  // through "Multiply_2"; its neighbour "Add_10" sinks with it
    EXPECT_EQ(crowd->characterCount, start * 2);
    EXPECT_EQ(crowd->charList.size(), static_cast<size_t>(start * 2));
    GameObject* group = scene.Find("GateGroup_0");
    ASSERT_NE(group, nullptr);

    RunTo(35, 0);
    RunTo(45, 3);  // an idle character joins
    EXPECT_EQ(crowd->characterCount, start * 2 + 1);
    EXPECT_EQ(scene.Find("Collectable_0"), nullptr);

    RunTo(58, -2.5f);  // "Gun_1"
    EXPECT_EQ(crowd->activeGunIndex, 1);
    for (auto& m : crowd->charList) EXPECT_EQ(m->activeGunIndex, 1);
    EXPECT_LT(group->transform().position().y, -4.9f);

    RunTo(78, -2.5f);  // "Divide_2" halves the crowd again, the odd one out going
    EXPECT_EQ(crowd->characterCount, start);
    EXPECT_EQ(crowd->charList.size(), static_cast<size_t>(start));

    RunTo(150, 0);  // the finish line at 150
    EXPECT_FALSE(crowd->isMoving);
    EXPECT_EQ(crowd->transform()->parent(), nullptr);
    for (auto& m : crowd->charList) EXPECT_TRUE(m->isFinishSystem);
}

}  // namespace
}  // namespace hl::test
