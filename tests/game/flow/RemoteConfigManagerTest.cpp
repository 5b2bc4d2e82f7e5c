/*
 * Checks how remote values replace the scene's defaults when the scene loads: how text is read as
 * a number, truth value or string, and which results are refused. A table drives most of it, with
 * each row naming a key, the text the service holds, the field to look at and the expected result
 * as a string. The load runs under a comma-decimal locale to prove that parsing ignores it. The
 * closing tests cover repeated loads and scene defaults that are themselves out of range.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <locale>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "FlowScene.h"
#include "game/flow/RemoteConfigManager.h"

namespace hl::test {
namespace {

// Scene defaults chosen apart from every type's zero, so a replacement always shows.
constexpr const char* kDefaults = R"(
  "interstitialStartLevel": 7, "gameDifficulty": 2.5, "progressionRate": 5,
  "isScalingSystem": true, "verticalMovement": false, "interstitialTimeInterval": 60,
  "manPowerCostArray": "50*60", "successEarnValue": 10, "getButtonDelay": 1.5,
  "randomUnlockCost": 300, "shopRewardMoney": 150)";

// A row keeps "no key" apart from "empty text": the first leaves the default in place, while the
// second is read, giving 0 for an integer and an empty string for text. The field function returns
// a string so that fields of different types fit one table.
struct ReadCase {
    const char* what;
    const char* key;
    std::optional<std::string> text;  // none: the service does not hold the key
    std::function<std::string(const RemoteConfigManager&)> field;
    std::string expected;
};

std::string S(int v) {
    return std::to_string(v);
}
std::string S(bool v) {
    return v ? "true" : "false";
}
// The classic locale keeps the point in the result whatever the global locale is. Default stream
// precision writes 1e9 as "1e+09", the form the table expects.
std::string S(float v) {
    std::ostringstream o;
    o.imbue(std::locale::classic());
    o << v;
    return o.str();
}

// These pick a field for a row. The field's own type selects the overload of S, so a bool yields
// "true" or "false" and not 1 or 0.
const auto startLevel = [](const RemoteConfigManager& r) { return S(r.interstitialStartLevel); };
const auto difficulty = [](const RemoteConfigManager& r) { return S(r.gameDifficulty); };
const auto rate = [](const RemoteConfigManager& r) { return S(r.progressionRate); };
const auto scaling = [](const RemoteConfigManager& r) { return S(r.isScalingSystem); };
const auto vertical = [](const RemoteConfigManager& r) { return S(r.verticalMovement); };
const auto interval = [](const RemoteConfigManager& r) { return S(r.interstitialTimeInterval); };
const auto prices = [](const RemoteConfigManager& r) { return r.manPowerCostArray; };
const auto delay = [](const RemoteConfigManager& r) { return S(r.getButtonDelay); };
const auto unlock = [](const RemoteConfigManager& r) { return S(r.randomUnlockCost); };
const auto reward = [](const RemoteConfigManager& r) { return S(r.shopRewardMoney); };

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.what;
}

class RemoteReading : public FlowScene, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(RemoteReading, ReadsTheKeyByItsType) {
    const ReadCase& c = GetParam();
    // Set before the load, since the values are read while the scene comes up; a row without text
    // leaves the service without the key.
    if (c.text) remote.Set(c.key, *c.text);
    // A language that writes decimals with a comma must not change how remote values read.
    const std::string oldC = std::setlocale(LC_ALL, nullptr);
    // Names differ between systems. A failed setlocale changes nothing, so where none of these is
    // installed the C locale stays as it was and the facet below still supplies the comma on the
    // C++ side.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name)) break;
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The new locale owns the facet and deletes it, so no delete is needed here.
    const std::locale oldCpp = std::locale::global(std::locale(std::locale(), new Comma));
    LoadGame("", kDefaults, 1);
    std::locale::global(oldCpp);
    // Restored after the C++ locale, because making a named locale global also sets the C one.
    // Both are back before the checks, so a failed assertion cannot leave the comma locale to
    // later tests.
    std::setlocale(LC_ALL, oldC.c_str());
    ASSERT_TRUE(RemoteConfigManager::Instance);
    EXPECT_EQ(c.field(*RemoteConfigManager::Instance), c.expected);
}

// Reading comes first, then the range check. "x" for the rate reads as 0, which is refused, so 5
// stays; "1,5" for the interval also reads as 0, but there 0 is allowed and replaces 60.
// Difficulty must be above 0 and at most 5: 5 is taken, 5.5 is not. Delay, unlock cost and reward
// refuse negatives, and the first two are shown to accept 0. For truth values "TRUE" and "true"
// count as true, while "1" does not.
INSTANTIATE_TEST_SUITE_P(
    Keys, RemoteReading,
    ::testing::Values(
        ReadCase{"absent_int_keeps_default", "Interstitial_start_level", std::nullopt, startLevel,
                 "7"},
        ReadCase{"int", "Interstitial_start_level", "4", startLevel, "4"},
        ReadCase{"unreadable_int_is_0", "Interstitial_start_level", "abc", startLevel, "0"},
        ReadCase{"empty_int_is_0", "Interstitial_start_level", "", startLevel, "0"},
        ReadCase{"real_int_is_0", "Interstitial_start_level", "1.5", startLevel, "0"},
        ReadCase{"real_with_point_in_a_comma_locale", "Game_Difficulty", "1.5", difficulty, "1.5"},
        ReadCase{"absent_real_keeps_default", "Game_Difficulty", std::nullopt, difficulty, "2.5"},
        ReadCase{"unreadable_real_is_0", "Interstitial_time_interval", "1,5", interval, "0"},
        ReadCase{"real", "Interstitial_time_interval", "45.25", interval, "45.25"},
        ReadCase{"bool_TRUE", "Vertical_Movement", "TRUE", vertical, "true"},
        ReadCase{"bool_true", "Vertical_Movement", "true", vertical, "true"},
        ReadCase{"bool_1_is_false", "Characters_Scaling_System", "1", scaling, "false"},
        ReadCase{"bool_False", "Characters_Scaling_System", "False", scaling, "false"},
        ReadCase{"absent_bool_keeps_default", "Characters_Scaling_System", std::nullopt, scaling,
                 "true"},
        ReadCase{"text", "Manpower_Upgrade_Prices", "1*2*3", prices, "1*2*3"},
        ReadCase{"empty_text_is_empty", "Manpower_Upgrade_Prices", "", prices, ""},
        ReadCase{"absent_text_keeps_default", "Manpower_Upgrade_Prices", std::nullopt, prices,
                 "50*60"},
        // Values that would divide by zero, never end a level or pay for buying: the scene's
        // stays. Anything else is taken, however unusual.
        ReadCase{"rate_0_keeps_default", "Progression_Rate", "0", rate, "5"},
        ReadCase{"rate_unreadable_keeps_default", "Progression_Rate", "x", rate, "5"},
        ReadCase{"rate", "Progression_Rate", "3", rate, "3"},
        ReadCase{"difficulty_0_keeps_default", "Game_Difficulty", "0", difficulty, "2.5"},
        ReadCase{"difficulty_negative_keeps_default", "Game_Difficulty", "-1", difficulty, "2.5"},
        ReadCase{"difficulty_huge_keeps_default", "Game_Difficulty", "1e20", difficulty, "2.5"},
        ReadCase{"difficulty_not_a_number_keeps_default", "Game_Difficulty", "nan", difficulty,
                 "2.5"},
        ReadCase{"difficulty_5", "Game_Difficulty", "5", difficulty, "5"},
        ReadCase{"difficulty_above_5_keeps_default", "Game_Difficulty", "5.5", difficulty, "2.5"},
        ReadCase{"difficulty_inf_reads_as_0_and_keeps_default", "Game_Difficulty", "1e999",
                 difficulty, "2.5"},
        ReadCase{"delay", "Get_button_delay", "3", delay, "3"},
        ReadCase{"delay_0", "Get_button_delay", "0", delay, "0"},
        ReadCase{"delay_huge", "Get_button_delay", "1e9", delay, "1e+09"},
        ReadCase{"delay_negative_keeps_default", "Get_button_delay", "-2", delay, "1.5"},
        ReadCase{"unlock_cost_negative_keeps_default", "Random_Unlock_Cost", "-50", unlock, "300"},
        ReadCase{"unlock_cost_0", "Random_Unlock_Cost", "0", unlock, "0"},
        ReadCase{"reward_negative_keeps_default", "Shop_Reward_Money", "-50", reward, "150"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(FlowScene, RemoteValuesAreReadAgainOnEveryLoadAndRwWatchedOutlivesIt) {
    remote.Set("Success_Earning_Value", "25");
    LoadGame("", kDefaults);
    EXPECT_EQ(RemoteConfigManager::Instance->successEarnValue, 25);
    RemoteConfigManager::RwWatched = true;
    // With the key gone, the next load must return to the scene's 10 and not hold on to the 25
    // read earlier.
    remote.Clear();
    Reload("", kDefaults);
    EXPECT_EQ(RemoteConfigManager::Instance->successEarnValue, 10);
    EXPECT_TRUE(RemoteConfigManager::RwWatched);
    // A static outlives the fixture and SetUp does not reset it, so it is put back for later
    // tests.
    RemoteConfigManager::RwWatched = false;
}

// The rate is refused twice, first the remote 0 and then the scene's own 0, which leaves 1.
// Difficulty has no remote value at all, so the scene's default is checked even when the service
// sends nothing.
TEST_F(FlowScene, AnOutOfRangeSceneDefaultFallsBackToOne) {
    remote.Set("Progression_Rate", "0");
    LoadGame("", R"("progressionRate": 0, "gameDifficulty": 0)");
    EXPECT_EQ(RemoteConfigManager::Instance->progressionRate, 1);
    EXPECT_EQ(RemoteConfigManager::Instance->gameDifficulty, 1.0f);
}

}  // namespace
}  // namespace hl::test
