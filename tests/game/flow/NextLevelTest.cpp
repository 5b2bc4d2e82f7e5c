// The game scene from level to level: the navmesh of the level a win leads to is made while a
// level plays, and kept for it through a loss and the level played again; past the levels in
// fixed order, those of every level the draw may give.
#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavWorld.h"
#include "platform/store/SaveStore.h"
#include "support/GameServicesFixture.h"

namespace hl::test {
namespace {

class NextLevelTest : public GameServicesFixture {
  protected:
    NavWorld& Nav() { return scene.System<NavWorld>(); }

    // Ends the level as `won` says, reloads the scene as the level's end does and runs the
    // next level's first frame.
    void EndAndReload(bool won) {
        if (won)
            LevelController::instance->LevelSuccess();
        else
            LevelController::instance->LevelFail();
        const int before = reloads;
        scene.RequestReload();
        Step();
        ASSERT_EQ(reloads, before + 1);
        Step();
    }
};

TEST_F(NextLevelTest, TheMeshOfTheLevelAWinLeadsToIsMadeWhileALevelPlays) {
    LoadGameSceneWithReloads();
    Step(3);
    ASSERT_TRUE(Nav().hasMesh()) << Nav().error();
    EXPECT_FALSE(Nav().builtAhead());  // nothing came before the run's first level

    EndAndReload(true);
    EXPECT_TRUE(gameSnapshot->copies()) << "the game's scene is built anew at every level";
    EXPECT_EQ(GameManager::Instance->activeLevel, 1);
    ASSERT_TRUE(Nav().hasMesh()) << Nav().error();
    EXPECT_TRUE(Nav().builtAhead());

    // Lost: the same level again, from the builds kept; the next level's mesh waits on.
    EndAndReload(false);
    EXPECT_EQ(GameManager::Instance->activeLevel, 1);
    EndAndReload(true);
    EXPECT_EQ(GameManager::Instance->activeLevel, 2);
    EXPECT_TRUE(Nav().builtAhead());
}

TEST_F(NextLevelTest, LevelsDrawnAtRandomFindTheirMeshMadeAhead) {
    // A player who won the last level but one of the fixed order: the next is drawn.
    SaveStore::SetInt("LevelCounter", 14);
    LoadGameSceneWithReloads();
    Step(3);
    GameManager& gm = *GameManager::Instance;
    ASSERT_EQ(gm.maxAddedLevelCounter, 15);
    for (int level = 15; level <= 16; ++level) {
        EndAndReload(true);
        const GameManager& now = *GameManager::Instance;
        EXPECT_EQ(now.activeLevel, level);
        EXPECT_GE(now.tmpActiveLevel, now.minRandomLevelPoint);
        ASSERT_TRUE(Nav().hasMesh()) << Nav().error();
        EXPECT_TRUE(Nav().builtAhead()) << "level " << level + 1;
    }
}

}  // namespace
}  // namespace hl::test
