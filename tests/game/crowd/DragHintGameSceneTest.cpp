// The first-time drag hint in the game scene: shown on a fresh save's first level from the main
// panel on, gone at the first drag that steers the crowd and never back; the level's end hides
// it until the next try.
#include <gtest/gtest.h>

#include "game/crowd/DragHint.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveKeys.h"
#include "game/meta/UIManagerScene.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/EventSystem.h"

namespace hl::test {
namespace {

constexpr const char* kHint = "Canvas/DragHint/Hint";

class DragHintGameScene : public UIManagerScene {
  protected:
    void Reload() {
        scene.Clear();
        LoadGameScene();
    }
    // A finger put down mid-screen and moved sideways over a few frames.
    void Drag(float pixels) {
        EventSystem& events = scene.System<EventSystem>();
        const Vector2 centre = events.screenSize() * 0.5f;
        events.PointerDown(centre);
        for (int i = 1; i <= 6; ++i) {
            events.PointerMove(centre + Vector2(pixels * static_cast<float>(i) / 6, 0));
            Step();
        }
        events.PointerUp(centre + Vector2(pixels, 0));
        Step();
    }
    bool Done() { return SaveStore::GetInt(SaveKeys::IsDragHintDone, 0) == 1; }
};

TEST_F(DragHintGameScene, AFreshSaveShowsItUntilTheFirstSteeringDragAndNeverAgain) {
    LoadGameScene();
    ASSERT_TRUE(Active(kHint));
    EXPECT_EQ(TextAt(std::string(kHint) + "/Label"), "左右拖动，指挥人群");
    RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(ScaleAt(kHint), 1);  // scaled in as the other panels

    Drag(200);  // on the main panel: the crowd stands, nothing is steered
    EXPECT_TRUE(Active(kHint));
    EXPECT_FALSE(Done());

    GameManager::Instance->StartGame();
    Step();
    EXPECT_TRUE(Active(kHint));  // it stays into the run
    Drag(-150);
    EXPECT_FALSE(Active(kHint));
    EXPECT_TRUE(Done());

    Reload();  // the same first level, a new scene
    EXPECT_EQ(GameManager::Instance->activeLevel, 0);
    EXPECT_FALSE(Active(kHint));
}

TEST_F(DragHintGameScene, TheLevelEndHidesItUntilTheRetryAndLaterLevelsNeverShowIt) {
    LoadGameScene();
    EndLevel(false, 1);
    EXPECT_FALSE(Active(kHint));
    EXPECT_FALSE(Done());
    Reload();
    EXPECT_TRUE(Active(kHint));  // lost without a drag: the player is shown again

    EndLevel(true, 1);
    Reload();
    EXPECT_EQ(GameManager::Instance->activeLevel, 1);
    EXPECT_FALSE(Done());
    EXPECT_FALSE(Active(kHint));
}

}  // namespace
}  // namespace hl::test
