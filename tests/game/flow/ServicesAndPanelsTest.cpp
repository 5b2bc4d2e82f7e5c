/*
 * Runs the game scene through FlowScene's fake services to check vibration, the pay of a finished
 * level and the gold store. Each test puts its saved values into the memory store, loads the game,
 * drives a manager singleton and then reads back what reached the store, the panels or the haptics
 * record. Time moves only through Step, at sixty frames a second, so delays are counted in frames.
 * The singletons are reached after LoadGame, once there is a scene to hold them.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "FlowScene.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/meta/UIManager.h"
#include "game/services/KestovaManager.h"
#include "platform/ui/Text.h"

namespace hl::test {
namespace {

using ServicesAndPanels = FlowScene;

TEST_F(ServicesAndPanels, HapticsDropRequestsWithinFiftyMillisecondsAndWhenSwitchedOff) {
    memory.SetInt("LevelCounter", 0);
    memory.SetInt("Vibration", 1);
    LoadGame();
    KestovaManager* km = KestovaManager::instance;
    km->VibrationType(VibrateTypes::Light);
    Step(1);  // 0.017 s later
    km->VibrationType(VibrateTypes::Medium);
    Step(3);  // 0.067 s after the first
    km->VibrationType(VibrateTypes::Fail);
    EXPECT_EQ(haptics.played, (std::vector<std::string>{"light", "failure"}));

    haptics.played.clear();
    // Ten frames, about 0.167 s, clear the fifty-millisecond window, so the silence below comes
    // from the setting alone.
    Step(10);
    memory.SetInt("Vibration", 0);
    km->VibrationType(VibrateTypes::Success);
    // An absent key counts as switched off, the same as a stored 0.
    memory.DeleteKey("Vibration");
    km->VibrationType(VibrateTypes::Success);
    EXPECT_TRUE(haptics.played.empty());
}

struct EarnCase {
    const char* what;
    bool won;
    int counter;
    int incomeLevel;  // -1: key absent
    int pays;
};

void PrintTo(const EarnCase& c, std::ostream* os) {
    *os << c.what;
}

class LevelEarnings : public FlowScene, public ::testing::WithParamInterface<EarnCase> {};

// Pay is (counter + 1) times the earn value, plus the income level. With counter 4 and income 3 a
// win pays 5 * 10 + 3 = 53 and a loss 5 * 3 + 3 = 18.
TEST_P(LevelEarnings, PayPerLevelNumberPlusTheIncomeLevel) {
    const EarnCase& c = GetParam();
    memory.SetInt("LevelCounter", c.counter);
    LoadGame(R"("maxAddedLevelCounter": 1, "maxRandomLevelPoint": 1,)",
             R"("successEarnValue": 10, "failEarnValue": 3, "getButtonDelay": 1)");
    // Set after loading, so nothing the load stores can replace the case's value. An absent key
    // adds 0, where level 1 adds 1.
    if (c.incomeLevel < 0)
        memory.DeleteKey("upgrade1_level");
    else
        memory.SetInt("upgrade1_level", c.incomeLevel);
    GameManager::Instance->StartGame();
    if (c.won)
        LevelController::instance->LevelSuccess();
    else
        LevelController::instance->LevelFail();
    EXPECT_EQ(UIManager::Instance->finishEarnValue(), c.pays);
    EXPECT_TRUE(Active("Canvas/Game"));
    Step(125);  // the level-end panels open after 2 s
    EXPECT_FALSE(Active("Canvas/Game"));
    EXPECT_TRUE(Active("Canvas/Claim"));
    EXPECT_EQ(scene.Find("Canvas/Claim/Earn")->GetComponent<Text>()->text, std::to_string(c.pays));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelEarnings,
                         ::testing::Values(EarnCase{"first_win", true, 0, 1, 11},
                                           EarnCase{"first_win_no_income_key", true, 0, -1, 10},
                                           EarnCase{"fifth_win_income_3", true, 4, 3, 53},
                                           EarnCase{"fifth_loss_income_3", false, 4, 3, 18}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ServicesAndPanels, GoldChangesGoThroughTheStoreAndStopAtZero) {
    memory.SetInt("LevelCounter", 1);
    memory.SetInt("GoldCounter", 200);
    LoadGame();
    Text* gold = scene.Find("Canvas/Gold")->GetComponent<Text>();
    EXPECT_EQ(gold->text, "200");
    // 200 - 250 would be -50; both the store and the label must show 0.
    UIManager::Instance->UpdateGoldText(true, -250);
    EXPECT_EQ(memory.GetInt("GoldCounter", -1), 0);
    EXPECT_EQ(gold->text, "0");
    Step(30);  // the punch ends where it began
    EXPECT_EQ(gold->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(ServicesAndPanels, CollectingPaysTheLevelAndReloads) {
    memory.SetInt("LevelCounter", 0);
    memory.SetInt("GoldCounter", 5);
    memory.SetInt("upgrade1_level", 1);
    bool reloaded = false;
    scene.SetReloader([&](Scene&) { reloaded = true; });
    LoadGame("", R"("successEarnValue": 10)");
    LevelController::instance->LevelSuccess();
    UIManager::Instance->ResetGame();
    // The gold is stored before the reload: 5 held plus 1 * 10 + 1 for the level.
    EXPECT_EQ(memory.GetInt("GoldCounter", 0), 5 + 11);
    Step();
    EXPECT_TRUE(reloaded);
}

}  // namespace
}  // namespace hl::test
