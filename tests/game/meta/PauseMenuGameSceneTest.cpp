// The pause in the game scene: Escape or a lost focus stops everything behind the pause panel,
// which scales in on real time; Escape or its resume button go on where the game stood, its
// quit button ends the run.
#include <gtest/gtest.h>

#include <string>

#include "UIManagerScene.h"
#include "game/flow/GameManager.h"
#include "game/meta/PauseMenu.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/data/StateDump.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace hl::test {
namespace {

constexpr const char* kPanel = "Canvas/PanelPause";

class PauseMenuGameScene : public UIManagerScene {
  protected:
    void TearDown() override {
        Application::isFocused = true;
        UIManagerScene::TearDown();
    }
    // A level played for a second.
    void StartPlaying() {
        StoreProgress(1, 0);
        LoadGameScene();
        GameManager::Instance->StartGame();
        RunSeconds(1);
    }
    void PressKey(const char* key) {
        EventSystem& events = scene.System<EventSystem>();
        events.KeyDown(key);
        Step();
        events.KeyUp(key);
    }
    // Everything in the scene but the pause panel and the real-time frame read-out.
    Json GameState() {
        Json state = DumpState(scene);
        Json kept = Json::array();
        for (const Json& o : state["objects"]) {
            const std::string path = o["path"];
            if (path.rfind(kPanel, 0) != 0 && path.rfind("FPSDisplay", 0) != 0) kept.push_back(o);
        }
        return kept;
    }
};

TEST_F(PauseMenuGameScene, EscapeStopsEverythingBehindThePanelAndEscapeGoesOnWhereItStood) {
    StartPlaying();
    PressKey("Escape");
    ASSERT_TRUE(PauseMenu::IsPaused());
    EXPECT_TRUE(Active(kPanel));
    EXPECT_LT(ScaleAt(kPanel), 0.5f);
    // The frame of the key still had its game time; the camera catches up with it in the next.
    Step();
    const double time = Time::timeD;
    const double timer = GameManager::LevelPlayTimer;
    const Json before = GameState();
    // Two seconds paused: the level label would have gone after its two seconds of play.
    RunSeconds(2);
    EXPECT_FLOAT_EQ(ScaleAt(kPanel), 1);  // the panel's scale-in runs on real time
    EXPECT_EQ(Time::timeD, time);
    EXPECT_EQ(GameManager::LevelPlayTimer, timer);
    EXPECT_TRUE(Active("Canvas/PanelGame/LevelTextParent"));
    const Json after = GameState();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]) << after[i]["path"];

    PressKey("Escape");
    EXPECT_FALSE(PauseMenu::IsPaused());
    EXPECT_FALSE(Active(kPanel));
    EXPECT_EQ(Time::timeScale, 1);
    RunSeconds(1.5f);
    EXPECT_GT(Time::timeD, time + 1.4);
    EXPECT_FALSE(Active("Canvas/PanelGame/LevelTextParent"));
    EXPECT_NE(GameState(), after);
}

TEST_F(PauseMenuGameScene, ALostFocusPausesUntilThePlayerResumesAndQuitEndsTheRun) {
    StartPlaying();
    Application::isFocused = false;
    Step();
    EXPECT_TRUE(PauseMenu::IsPaused());
    Application::isFocused = true;  // coming back leaves the panel up
    RunSeconds(1);
    EXPECT_TRUE(PauseMenu::IsPaused());
    Get(std::string(kPanel) + "/ButtonResume")->GetComponent<Button>()->Press();
    EXPECT_FALSE(PauseMenu::IsPaused());
    EXPECT_EQ(Time::timeScale, 1);

    PressKey("Escape");
    EXPECT_FALSE(scene.quitRequested());
    Get(std::string(kPanel) + "/ButtonQuit")->GetComponent<Button>()->Press();
    EXPECT_TRUE(scene.quitRequested());
    // A scene that goes while paused leaves time running for the next.
    scene.Clear();
    EXPECT_EQ(Time::timeScale, 1);
}

}  // namespace
}  // namespace hl::test
