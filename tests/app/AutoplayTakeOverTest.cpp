// The window's autoplay driver on the game scene in this process: it takes over wherever the
// game is (a level in play, a level that has ended, the settings over the main panel, a pause),
// steers as the headless driver does, plays on through the level end into the next level and
// says what it did.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "RunHordeline.h"
#include "UiSteps.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/meta/PauseMenu.h"
#include "game/meta/UIManager.h"
#include "platform/core/TypeInfo.h"
#include "support/GameServicesFixture.h"

namespace hl::test {
namespace {

constexpr const char* kStart = "Canvas/PanelMain/ButtonStart";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Thrown from a frame to end the driver's run, as the window's P key does.
struct Stop {};

class AutoplayTakeOver : public GameServicesFixture {
  protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        RegisterGameTypes(TypeRegistry::Get());
        LoadGameSceneWithReloads();  // a new level reloads the scene, as the host does
    }

    // Frames until the first level's start button shows, then a press on it, as the headless
    // driver does before it steers.
    void StartAsAPlayer() {
        while (!(scene.Find(kStart)->activeInHierarchy() && LevelController::instance.get()))
            Step();
        std::string error;
        ASSERT_TRUE(RunPressStep(
            scene, Json{{"object", kStart}},
            [this] {
                Step();
                return true;
            },
            error))
            << error;
    }

    // The driver until `stop` holds after a frame.
    AutoplayTally Drive(
        int levels, const std::function<bool()>& stop = [] { return false; }) {
        AutoplayOptions options;
        options.takeOver = true;
        options.buyUpgrades = false;
        AutoplayTally tally;
        try {
            PlayLevels(
                scene, levels,
                [&] {
                    Step();
                    if (stop()) throw Stop{};
                },
                out, err, options, tally);
        } catch (const Stop&) {
        }
        return tally;
    }

    static bool PlayingLevel(int number) {
        const GameManager* gm = GameManager::Instance;
        return gm && gm->isPlaying && gm->activeLevel + 1 == number;
    }

    std::ostringstream out, err;
};

TEST_F(AutoplayTakeOver, ALevelInPlayIsSteeredAsTheHeadlessDriverDoesAndPlayedOnIntoTheNext) {
    const RunResult headless = RunHordeline(
        {"--headless", "--levels", "2", "--seed", "1", "--save-dir", (dir / "headless").string()});
    ASSERT_EQ(headless.status, 0) << headless.err;
    const std::vector<std::string> reference = Lines(headless.out);
    ASSERT_GE(reference.size(), 2u);

    StartAsAPlayer();
    const AutoplayTally tally = Drive(2);
    EXPECT_EQ(Lines(out.str()), (std::vector<std::string>{
                                    "autoplay: taking over level 1 in play",
                                    reference[0],
                                    "autoplay: collected 11 gold",
                                    "autoplay: starting level 2",
                                    reference[1],
                                    "autoplay: collected 21 gold",
                                }));
    EXPECT_EQ(tally.played, 2);
    EXPECT_EQ(tally.won + tally.lost, 2);
    EXPECT_EQ(err.str(), "");
}

TEST_F(AutoplayTakeOver, AnEndedLevelIsCollectedAndTheNextStarted) {
    StartAsAPlayer();
    LevelController::instance->LevelSuccess();
    Step(30);
    const AutoplayTally tally = Drive(1, [] { return PlayingLevel(2); });
    EXPECT_EQ(Lines(out.str()), (std::vector<std::string>{
                                    "autoplay: taking over level 1, which has ended",
                                    "autoplay: collected 11 gold",
                                    "autoplay: starting level 2",
                                }));
    EXPECT_EQ(tally.played, 0);  // the driver did not play it
}

TEST_F(AutoplayTakeOver, ItWaitsOutAPauseAndStepsOutOfTheSettingsToStart) {
    Step(3);
    UIManager::Instance->SettingsHandler(true);
    PauseMenu::Instance->Pause();
    int paused = 0;
    Drive(1, [&] {
        if (PauseMenu::IsPaused()) {
            EXPECT_TRUE(UIManager::Instance->panelSettings->activeInHierarchy());
            EXPECT_FALSE(GameManager::Instance->isPlaying);
            if (++paused == 120) PauseMenu::Instance->Resume();
        }
        return PlayingLevel(1);
    });
    EXPECT_EQ(paused, 120);
    EXPECT_FALSE(UIManager::Instance->panelSettings->activeInHierarchy());
    EXPECT_EQ(out.str(), "autoplay: starting level 1\n");
}

}  // namespace
}  // namespace hl::test
