/*
 * Checks what winning or losing a level changes: the stored counter, analytics, panels, spawners
 * and the path follower. Tests load the scene and call the level controller directly instead of
 * playing to an end, then read the results from the store, the recorders and the scene. Reload
 * afterwards shows which level the stored counter leads to. The last tests cover the controller's
 * work during a level, namely passing from spawner to spawner and setting up ground and path.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "FlowScene.h"
#include "game/crowd/PathFollower.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "platform/render/MeshRenderer.h"

namespace hl::test {
namespace {

using LevelOutcomeTest = FlowScene;

// With this limit, counters 0, 1 and 2 play Level_A, Level_B and Level_C in order and no level is
// drawn at random. The trailing comma is needed because more JSON members follow.
constexpr const char* kSequence = R"("maxAddedLevelCounter": 3,)";

enum class Outcome { Success, Fail };

// One sequence of outcome calls and the totals expected after all of them, not after each.
struct OrderCase {
    const char* what;
    std::vector<Outcome> calls;
    int counterAfter;  // stored "LevelCounter", the level played being activeLevel 1
    int completed;
    int failed;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.what;
}

class OutcomeOrder : public FlowScene, public ::testing::WithParamInterface<OrderCase> {};

// The first outcome decides; the other, or a repeat, changes nothing.
TEST_P(OutcomeOrder, DecidesOnce) {
    const OrderCase& c = GetParam();
    memory.SetInt("LevelCounter", 1);
    LoadGame(kSequence);
    GameManager::Instance->StartGame();
    // Set by hand so that finding it false later proves the outcome stopped the follower.
    PathFollower::instance->isMove = true;
    for (Outcome o : c.calls) {
        if (o == Outcome::Success)
            LevelController::instance->LevelSuccess();
        else
            LevelController::instance->LevelFail();
        // A frame passes between calls, so a repeat is also refused when it arrives in a later
        // frame.
        Step();
    }
    EXPECT_EQ(memory.GetInt("LevelCounter", -1), c.counterAfter);
    EXPECT_EQ(analytics.Count("completed"), c.completed);
    EXPECT_EQ(analytics.Count("failed"), c.failed);
    EXPECT_FALSE(PathFollower::instance->isMove);
    EXPECT_FALSE(GameManager::Instance->isPlaying);
    // 200 frames, over three seconds, give delayed panels time to open and would also reveal a
    // panel wrongly opened by the second call.
    Step(200);
    const bool won = c.calls.front() == Outcome::Success;
    EXPECT_EQ(Active("Canvas/Success"), won);
    EXPECT_EQ(Active("Canvas/Fail"), !won);
    EXPECT_EQ(Active("Confetti"), won);
    EXPECT_EQ(Active("ConfettiFail"), !won);
}

// All cases start from counter 1. In win_twice the first call stores 2 and reports one completion;
// if the second counted as well, the counter would be 3 with two completions.
INSTANTIATE_TEST_SUITE_P(
    Calls, OutcomeOrder,
    ::testing::Values(OrderCase{"win", {Outcome::Success}, 2, 1, 0},
                      OrderCase{"loss", {Outcome::Fail}, 1, 0, 1},
                      OrderCase{"win_then_loss", {Outcome::Success, Outcome::Fail}, 2, 1, 0},
                      OrderCase{"loss_then_win", {Outcome::Fail, Outcome::Success}, 1, 0, 1},
                      OrderCase{"win_twice", {Outcome::Success, Outcome::Success}, 2, 1, 0},
                      OrderCase{"loss_twice", {Outcome::Fail, Outcome::Fail}, 1, 0, 1}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(LevelOutcomeTest, AWinAdvancesTheCounterAndALossOffersTheSameLevelAgain) {
    memory.SetInt("Free_Upgrade_wReward1", 1);
    LoadGame(kSequence);
    LevelController::instance->LevelFail();
    EXPECT_EQ(memory.GetInt("LevelCounter", -1), 0);
    EXPECT_EQ(memory.GetInt("Free_Upgrade_wReward1", -1), 1);  // only a win clears it

    // The rule that the first outcome decides holds per loaded level: after the reload a win is
    // accepted although the previous level was lost.
    Reload(kSequence);
    EXPECT_EQ(GameManager::Instance->levelObject()->name, "Level_A");
    LevelController::instance->LevelSuccess();
    EXPECT_EQ(memory.GetInt("LevelCounter", -1), 1);
    EXPECT_EQ(memory.GetInt("Free_Upgrade_wReward1", -1), 0);

    Reload(kSequence);
    EXPECT_EQ(GameManager::Instance->activeLevel, 1);
    EXPECT_EQ(GameManager::Instance->levelObject()->name, "Level_B");
    LevelController::instance->LevelFail();
    EXPECT_EQ(memory.GetInt("LevelCounter", -1), 1);
}

// Custom level 3 is activeLevel 2, and the win stores 2 + 1 = 3. Adding one to the stored counter
// of 0 would have given 1.
TEST_F(LevelOutcomeTest, AWonCustomLevelStoresItsNumberAsTheCounter) {
    memory.SetInt("LevelCounter", 0);
    LoadGame(R"("customLevel": true, "customLevelNum": 3, "maxAddedLevelCounter": 3,)");
    LevelController::instance->LevelSuccess();
    EXPECT_EQ(memory.GetInt("LevelCounter", -1), 3);
}

TEST_F(LevelOutcomeTest, ALossHidesOnlyTheSpawnersActiveAtThatMoment) {
    LoadGame(kSequence);
    GameObject* level = GameManager::Instance->levelObject();
    LevelController::instance->LevelFail();
    EXPECT_FALSE(scene.Find(level->name + "/Spawner_0")->activeSelf());
    EXPECT_FALSE(scene.Find(level->name + "/Spawner_1")->activeSelf());
}

TEST_F(LevelOutcomeTest, CornersHandOverSpawnersAndOnePastTheLastShowsNone) {
    LoadGame(kSequence);
    LevelController* lc = LevelController::instance;
    // Both pointers are taken before any change, so the checks follow the objects themselves,
    // whatever the current index is.
    GameObject* first = lc->enemySpawners[0];
    GameObject* second = lc->enemySpawners[1];
    lc->ChangeSpawner();
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    lc->ChangeSpawner();
    lc->ChangeSpawner();  // no spawner left: nothing to hide or show
    EXPECT_EQ(lc->enemySpawnerCount, 3);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
}

TEST_F(LevelOutcomeTest, GroundTextureRepeatsEveryTwoUnitsAndThePathGoesToTheFollower) {
    LoadGame(kSequence);
    LevelController* lc = LevelController::instance;
    MeshRenderer* longTile = lc->levelGrounds[0]->GetComponent<MeshRenderer>();
    MeshRenderer* shortTile = lc->levelGrounds[1]->GetComponent<MeshRenderer>();
    // At one repeat per two units, a scale of 4 belongs to a tile 8 units long and 1.5 to one of 3
    // units; the scale across stays 1.
    EXPECT_EQ(longTile->material().textureScale, Vector2(1, 4));
    EXPECT_EQ(shortTile->material().textureScale, Vector2(1, 1.5f));
    EXPECT_EQ(longTile->material().texture, "ground");
    EXPECT_EQ(PathFollower::instance->path.get(), lc->path.get());
    // Two null pointers would pass the comparison above, so the path must also be shown to exist.
    ASSERT_TRUE(lc->path);
}

}  // namespace
}  // namespace hl::test
