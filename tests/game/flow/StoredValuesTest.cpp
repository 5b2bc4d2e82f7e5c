// Stored values the game never writes (a hand-edited or damaged save) are used as the nearest
// valid value and said once; through the game they cannot overflow a level number, go below zero
// gold or spawn a crowd without bound.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "FlowScene.h"
#include "game/flow/StoredValues.h"
#include "game/meta/UIManager.h"
#include "platform/ui/Text.h"

namespace hl::test {
namespace {

using ::testing::HasSubstr;

class StoredValuesTest : public FlowScene {};

// Counts overlapping matches too, as each search restarts one character after the last hit. An
// empty part would match at each position, so callers pass real text.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Each row stores a raw integer, reads it through StoredValues and compares both the result and
// what went to stderr. Rows run in order on one store, so the two bad values of upgrade0_level
// also show that a new bad value under the same key is reported again.
TEST_F(StoredValuesTest, AValueOutsideItsRangeReadsAsTheNearestValidOneAndIsSaidOnce) {
    struct Case {
        const char* key;
        int stored;  // as an integer; a status is stored as text below
        std::function<int()> read;
        int expected;
        const char* said;  // "" when the value is in range
    };
    // Readers are wrapped in lambdas so that one table can hold calls with different arguments.
    // Upgrades 0 and 2 are both held to at least 1.
    const auto manpower = [] { return StoredValues::UpgradeLevel(0); };
    const auto boss = [] { return StoredValues::UpgradeLevel(2); };
    const auto level = [] { return StoredValues::LevelCounter(); };
    const auto gold = [] { return StoredValues::Gold(); };
    const Case cases[] = {
        {"upgrade0_level", 100000, manpower, 20,
         "saved value upgrade0_level = 100000 is outside what the game writes; using 20"},
        {"upgrade0_level", -4, manpower, 1, "saved value upgrade0_level = -4 is outside"},
        {"upgrade0_level", 20, manpower, 20, ""},
        {"upgrade2_level", -7, boss, 1, "saved value upgrade2_level = -7 is outside"},
        {"LevelCounter", INT_MAX - 1, level, StoredValues::kMaxLevelCounter,
         "saved value LevelCounter = 2147483646 is outside what the game writes; using 999999"},
        {"LevelCounter", -3, level, 0, "saved value LevelCounter = -3 is outside"},
        {"LevelCounter", 999999, level, 999999, ""},
        {"GoldCounter", -500, gold, 0, "saved value GoldCounter = -500 is outside"},
        {"GoldCounter", INT_MAX, gold, INT_MAX, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        memory.SetInt(c.key, c.stored);
        ::testing::internal::CaptureStderr();
        // Read twice on purpose: both reads must give the corrected value, while the count below
        // allows just one warning for the pair.
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(c.read(), c.expected);
        const std::string err = ::testing::internal::GetCapturedStderr();
        // An empty text marks a value in range, for which nothing at all may be printed.
        if (*c.said) {
            EXPECT_EQ(Count(err, c.said), 1u) << err;
            EXPECT_THAT(err, ::testing::StartsWith("warning: "));
        } else {
            EXPECT_EQ(err, "");
        }
        // Correction happens on reading only. No row stores 0, so the default of 0 would expose a
        // key that had been dropped.
        EXPECT_EQ(memory.GetInt(c.key, 0), c.stored) << "the store keeps what it holds";
    }
    // Absent keys: each reader's default, silently.
    for (const char* key : {"upgrade1_level", "LevelCounter"}) memory.DeleteKey(key);
    EXPECT_EQ(StoredValues::UpgradeLevel(1), 1);
    // The second argument replaces the default for an absent key and is not raised to the lower
    // bound of 1 that stored levels are held to.
    EXPECT_EQ(StoredValues::UpgradeLevel(1, 0), 0) << "the earnings count an absent income as 0";
    EXPECT_EQ(StoredValues::LevelCounter(), 0);
}

// The two kinds of item fall back differently: weapons to Locked, characters to Unlocked. An empty
// stored text is a bad value and gets a warning, whereas an absent key gives the same default
// without one.
TEST_F(StoredValuesTest, AnUnknownItemStatusIsTheKeysDefault) {
    memory.SetString("WeaponItem_4", "Selectd");
    memory.SetString("CharacterItem_2", "");
    memory.SetString("WeaponItem_1", "Obtained");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(StoredValues::WeaponStatus(4), ItemStatus::Locked);
    EXPECT_EQ(StoredValues::CharacterStatus(2), ItemStatus::Unlocked);
    EXPECT_EQ(StoredValues::WeaponStatus(1), ItemStatus::Obtained);
    EXPECT_EQ(StoredValues::WeaponStatus(9), ItemStatus::Locked);       // absent
    EXPECT_EQ(StoredValues::CharacterStatus(9), ItemStatus::Unlocked);  // absent
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr("saved value WeaponItem_4 = \"Selectd\" is outside what the game "
                               "writes; using \"Locked\""));
    EXPECT_THAT(err, HasSubstr("saved value CharacterItem_2 = \"\" is outside what the game "
                               "writes; using \"Unlocked\""));
    // Two lines for five reads: the valid status and the two absent keys stay silent.
    EXPECT_EQ(Count(err, "\n"), 2u) << err;
}

// The counter is zero-based and the shown level is one higher, so the bound of 999999 appears as
// level 1000000. Finishing would step the counter to 1000000, but it is stored as 999999 again,
// and the next run plays the same level.
TEST_F(StoredValuesTest, TheLevelCounterAtItsBoundPlaysItsLastLevelAgain) {
    memory.SetInt("LevelCounter", INT_MAX);
    ::testing::internal::CaptureStderr();
    LoadGame();
    ::testing::internal::GetCapturedStderr();
    GameManager& gm = *GameManager::Instance;
    EXPECT_EQ(gm.activeLevel, StoredValues::kMaxLevelCounter);
    gm.StartGame();
    EXPECT_EQ(scene.Find("Canvas/Game/LevelParent/Label")->GetComponent<Text>()->text,
              "关卡1000000");
    gm.FinishGame();
    EXPECT_EQ(memory.GetInt("LevelCounter", 0), StoredValues::kMaxLevelCounter);
    ASSERT_FALSE(analytics.levels.empty());
    // Analytics gets the one-based number as well, taken from the corrected counter and not from
    // the stored INT_MAX.
    EXPECT_EQ(analytics.levels.back().second, 1000000);
}

TEST_F(StoredValuesTest, GoldAtTheIntMaximumStaysThereWhenALevelPays) {
    memory.SetInt("LevelCounter", 4);
    memory.SetInt("GoldCounter", INT_MAX);
    LoadGame();
    // INT_MAX + 1000 does not fit in an int, so the sum has to stop at the maximum instead of
    // wrapping to a negative amount.
    UIManager::Instance->UpdateGoldText(false, 1000);
    EXPECT_EQ(memory.GetInt("GoldCounter", 0), INT_MAX);
    // Spending from the maximum still works as usual, so the bound does not freeze the gold.
    UIManager::Instance->UpdateGoldText(false, -100);
    EXPECT_EQ(memory.GetInt("GoldCounter", 0), INT_MAX - 100);
}

}  // namespace
}  // namespace hl::test
