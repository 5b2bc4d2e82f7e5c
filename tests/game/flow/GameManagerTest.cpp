/*
 * Checks which level the game manager creates when a scene loads, what the first launch writes to
 * the store, and what starting a level shows and reports. Tests seed the store and remote values
 * before LoadGame, because the managers read them while the scene comes up, and then inspect the
 * scene and the recording services. Reload drops the objects but keeps the store and statics, so
 * it serves as both a relaunch and a next level.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "FlowScene.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"

namespace hl::test {
namespace {

using GameManagerTest = FlowScene;

// A failed open is reported with its error text but does not end the test; it hands back null, so
// callers assert on the result before using it.
std::unique_ptr<SqliteStore> OpenStore(const TempDir& dir) {
    std::string notice, error;
    auto store = SqliteStore::Open(dir.Path().string(), notice, error);
    EXPECT_TRUE(store) << error;
    return store;
}

TEST_F(GameManagerTest, FirstRunWritesDefaultsOnceAndASecondLaunchWritesNone) {
    // Declared before the stores so that it is destroyed after them, and shared by both launches
    // so that the second finds the first one's data.
    TempDir dir;
    {
        auto store = OpenStore(dir);
        ASSERT_TRUE(store);
        SaveStore::Use(store.get());
        LoadGame();
        // The fallback of -1 differs from each expected number, so a key that was not written
        // fails the check.
        EXPECT_EQ(store->GetInt("LevelCounter", -1), 0);
        EXPECT_EQ(store->GetInt("GoldCounter", -1), 0);
        EXPECT_EQ(store->GetInt("upgrade0_level", -1), 1);
        EXPECT_EQ(store->GetInt("upgrade1_level", -1), 1);
        EXPECT_FALSE(store->HasKey("upgrade2_level"));
        EXPECT_EQ(store->GetInt("Sound", -1), 1);
        EXPECT_EQ(store->GetInt("Vibration", -1), 1);
        EXPECT_EQ(store->GetString("WeaponItem_0"), "Selected");
        EXPECT_EQ(store->GetString("WeaponItem_1"), "Obtained");
        EXPECT_EQ(store->GetString("WeaponItem_2"), "Obtained");
        EXPECT_FALSE(store->HasKey("WeaponItem_3"));
        EXPECT_EQ(store->GetString("CharacterItem_0"), "Selected");
        EXPECT_EQ(GameManager::Instance->levelObject()->name, "Level_A");
        // The first level hides what a new player cannot use yet.
        EXPECT_FALSE(Active("Canvas/Main/Upgrades"));
        EXPECT_FALSE(Active("Canvas/Main/Shop"));

        // The player changes things; a relaunch must not put the defaults back.
        store->SetInt("GoldCounter", 40);
        // A deleted key tells a one-time write of defaults from filling in whatever is absent: the
        // latter would bring "Sound" back at the relaunch.
        store->DeleteKey("Sound");
        store->SetString("WeaponItem_1", "Selected");
        scene.Clear();
        SaveStore::Use(nullptr);
    }
    auto store = OpenStore(dir);
    ASSERT_TRUE(store);
    SaveStore::Use(store.get());
    Reload();
    EXPECT_EQ(store->GetInt("GoldCounter", -1), 40);
    EXPECT_FALSE(store->HasKey("Sound"));
    EXPECT_EQ(store->GetString("WeaponItem_1"), "Selected");
    EXPECT_EQ(scene.Find("Canvas/Gold")->GetComponent<Text>()->text, "40");
    // The store is a local and dies before TearDown runs, so the scene and the global pointer must
    // let go of it here.
    scene.Clear();
    SaveStore::Use(nullptr);
}

// One row of the level choice table. activeLevel counts from 0 while customLevelNum counts from 1,
// so custom level 2 is activeLevel 1. The gm text is pasted in front of other JSON members and
// must end with a comma.
struct ChoiceCase {
    const char* what;
    int counter;     // stored "LevelCounter"; -1: absent
    std::string gm;  // game manager fields
    int activeLevel;
    const char* level;  // template created
    bool warns;         // a configuration error is reported
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.what;
}

class LevelChoice : public FlowScene, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LevelChoice, PicksTheTemplate) {
    const ChoiceCase& c = GetParam();
    if (c.counter >= 0) memory.SetInt("LevelCounter", c.counter);
    ::testing::internal::CaptureStderr();
    // upgradeAvailable is on in each case, which leaves the level number as the one thing that
    // decides the buttons below.
    LoadGame(c.gm, R"("upgradeAvailable": true)");
    const std::string err = ::testing::internal::GetCapturedStderr();
    GameManager* gm = GameManager::Instance;
    ASSERT_TRUE(gm);
    EXPECT_EQ(gm->activeLevel, c.activeLevel);
    ASSERT_TRUE(gm->levelObject());
    EXPECT_EQ(gm->levelObject()->name, c.level);
    EXPECT_EQ(LevelController::instance->gameObject(), gm->levelObject());
    EXPECT_EQ(err.find("playing template 0") != std::string::npos, c.warns) << err;
    // Upgrades and shop are offered from the second level on.
    EXPECT_EQ(Active("Canvas/Main/Upgrades"), c.activeLevel != 0);
    EXPECT_EQ(Active("Canvas/Main/Shop"), c.activeLevel != 0);
}

// Counters below maxAddedLevelCounter index the templates directly: 2 of 3 gives Level_C. From
// that limit on the template is drawn, with the upper bound excluded; the ranges are one wide to
// make the draw certain, so 1 to 2 gives index 1, Level_B. Custom level 9 becomes activeLevel 8,
// past 3, and is drawn too. Index 5 or 7 has no template among the three, so template 0 is played
// with a warning.
INSTANTIATE_TEST_SUITE_P(
    Counter, LevelChoice,
    ::testing::Values(
        ChoiceCase{"absent counter", -1, R"("maxAddedLevelCounter": 3,)", 0, "Level_A", false},
        ChoiceCase{"within the sequence", 2, R"("maxAddedLevelCounter": 3,)", 2, "Level_C", false},
        ChoiceCase{
            "at its end", 3,
            R"("maxAddedLevelCounter": 3, "minRandomLevelPoint": 1, "maxRandomLevelPoint": 2,)", 3,
            "Level_B", false},
        ChoiceCase{
            "far beyond it", 40,
            R"("maxAddedLevelCounter": 2, "minRandomLevelPoint": 2, "maxRandomLevelPoint": 3,)", 40,
            "Level_C", false},
        ChoiceCase{"custom level", 0,
                   R"("customLevel": true, "customLevelNum": 2, "maxAddedLevelCounter": 3,)", 1,
                   "Level_B", false},
        ChoiceCase{"custom level 1 like a first level", 5,
                   R"("customLevel": true, "customLevelNum": 1, "maxAddedLevelCounter": 3,)", 0,
                   "Level_A", false},
        ChoiceCase{"custom level beyond the sequence", 0,
                   R"("customLevel": true, "customLevelNum": 9, "maxAddedLevelCounter": 3,
                      "minRandomLevelPoint": 1, "maxRandomLevelPoint": 2,)",
                   8, "Level_B", false},
        ChoiceCase{"fixed index past the templates", 5, R"("maxAddedLevelCounter": 10,)", 5,
                   "Level_A", true},
        ChoiceCase{
            "random range past the templates", 4,
            R"("maxAddedLevelCounter": 3, "minRandomLevelPoint": 7, "maxRandomLevelPoint": 8,)", 4,
            "Level_A", true}),
    [](const auto& info) {
        std::string s = info.param.what;
        // GoogleTest accepts only letters, digits and underscores here, so "at its end" becomes
        // "at_its_end".
        for (char& ch : s)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

TEST_F(GameManagerTest, RemoteSwitchHidesUpgradesEvenWhenReadAfterTheManagerInTheFile) {
    // A counter past the first level, so that the first-level rule cannot be what hides the
    // buttons.
    memory.SetInt("LevelCounter", 2);
    remote.Set("Upgrade_Button_State", "false");
    LoadGame(R"("maxAddedLevelCounter": 3,)", R"("upgradeAvailable": true)");
    EXPECT_FALSE(Active("Canvas/Main/Upgrades"));
    EXPECT_FALSE(Active("Canvas/Main/Shop"));
}

TEST_F(GameManagerTest, StartShowsTheLevelNumberReportsItAndHidesTheLabelAfterTwoSeconds) {
    memory.SetInt("LevelCounter", 0);
    memory.SetInt("Vibration", 1);
    LoadGame(R"("customLevel": true, "customLevelNum": 3, "maxAddedLevelCounter": 3,)");
    GameManager::Instance->StartGame();
    EXPECT_TRUE(GameManager::Instance->isPlaying);
    EXPECT_FALSE(Active("Canvas/Main"));
    EXPECT_TRUE(Active("Canvas/Game"));
    EXPECT_EQ(scene.Find("Canvas/Game/LevelParent/Label")->GetComponent<Text>()->text, "关卡3");
    ASSERT_EQ(analytics.levels.size(), 1u);
    EXPECT_EQ(analytics.levels[0], (std::pair<std::string, int>{"started", 3}));
    EXPECT_EQ(haptics.played, std::vector<std::string>{"rigid"});
    // A frame lasts 1/60 s: 115 frames are about 1.92 s, still inside the two seconds, and ten
    // more make about 2.08 s.
    Step(115);
    EXPECT_TRUE(Active("Canvas/Game/LevelParent"));
    Step(10);
    EXPECT_FALSE(Active("Canvas/Game/LevelParent"));
}

TEST_F(GameManagerTest, AttributionMilestonesOnEveryStartOfTheirLevel) {
    struct Case {
        int activeLevel;
        std::vector<std::string> tokens;
    };
    // Tokens are keyed by the level number, activeLevel + 1: 10 finds the token of 11, while 11,
    // 60 and 0 look for 12, 61 and 1, which have none.
    for (const Case& c :
         {Case{10, {"lvl011"}}, Case{50, {"lvl051"}}, Case{11, {}}, Case{60, {}}, Case{0, {}}}) {
        attribution.tokens.clear();
        memory.SetInt("LevelCounter", c.activeLevel);
        Reload(R"("maxAddedLevelCounter": 1, "maxRandomLevelPoint": 1,)");
        GameManager::Instance->StartGame();
        EXPECT_EQ(attribution.tokens, c.tokens) << "activeLevel " << c.activeLevel;
        // A retry after a loss sends it again.
        Reload(R"("maxAddedLevelCounter": 1, "maxRandomLevelPoint": 1,)");
        GameManager::Instance->StartGame();
        EXPECT_EQ(attribution.tokens.size(), 2 * c.tokens.size());
    }
}

// 60 frames, the 2 that Reload runs and 58 more make 120, or 2 s. The timer is static, so it
// survives the reload, and SetUp zeroes it between tests.
TEST_F(GameManagerTest, PlayTimerRunsOnAcrossSceneReloads) {
    LoadGame("", "", 0);
    Step(60);
    Reload();
    Step(58);  // Reload ran 2 frames
    EXPECT_NEAR(GameManager::LevelPlayTimer, 2.0f, 1e-3f);
}

TEST_F(GameManagerTest, RateThisAppMarksTheRequestOnce) {
    LoadGame();
    GameManager::Instance->RateThisApp();
    GameManager::Instance->RateThisApp();
    EXPECT_EQ(memory.GetInt("isRateShow", 0), 1);
}

}  // namespace
}  // namespace hl::test
