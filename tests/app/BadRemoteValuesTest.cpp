// Remote values are outside input: whatever the server sends, the game plays on and the save
// keeps the player's progress.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "RunHordeline.h"
#include "platform/store/SqliteStore.h"
#include "support/TempDir.h"

namespace hl::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Every remote key the game reads.
const char* const kKeys[] = {
    "Manpower_Upgrade_Prices",   "Boss_Upgrade_Prices",
    "Earn_Upgrade_Prices",       "Progression_Weapon_Order",
    "Random_Unlock_Cost",        "Game_Difficulty",
    "Shop_Reward_Money",         "Success_Earning_Value",
    "Progression_Rate",          "Fail_Earning_Value",
    "Upgrade_Button_State",      "Vertical_Movement",
    "Interstitial_start_level",  "Interstitial_before_levelCompleted",
    "Characters_Scaling_System", "Interstitial_time_interval",
    "Interstitial_before_RW",    "Get_button_delay",
    "Interstitial_Type",
};

// `count` copies of `item` joined by "*".
std::string List(const char* item, int count) {
    std::string list = item;
    for (int i = 1; i < count; ++i) list += std::string("*") + item;
    return list;
}

nlohmann::json Everywhere(const nlohmann::json& value) {
    nlohmann::json all = nlohmann::json::object();
    for (const char* key : kKeys) all[key] = value;
    return all;
}

TEST(AppBadRemoteValues, TheGamePlaysOnAndKeepsItsProgress) {
    const struct {
        const char* what;
        nlohmann::json values;
    } cases[] = {
        {"empty", Everywhere("")},
        {"text", Everywhere("many")},
        {"zero", Everywhere(0)},
        {"negative", Everywhere(-50)},
        {"huge", Everywhere(1e300)},
        {"beyond int", Everywhere("99999999999999999999")},
        {"malformed lists",
         nlohmann::json{
             {"Manpower_Upgrade_Prices", "10*20"},
             {"Boss_Upgrade_Prices", "*-5*-5*-5*-5*-5*-5*-5*-5*-5*-5*-5*-5*-5*-5*-5*-5*-5*-5*"},
             {"Earn_Upgrade_Prices", "a*b*c*d*e*f*g*h*i*j*k*l*m*n*o*p*q*r*s"},
             {"Progression_Weapon_Order", "3*x*99*-1"},
             {"Random_Unlock_Cost", "-100"},
             {"Shop_Reward_Money", "-100"},
             {"Progression_Rate", 0},
             {"Game_Difficulty", -2}}},
        {"negative prices", nlohmann::json{{"Manpower_Upgrade_Prices", List("-5", 19)},
                                           {"Boss_Upgrade_Prices", List("-5", 19)},
                                           {"Earn_Upgrade_Prices", List("-5", 19)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string save = (dir / "save").string();
        const std::string remote = (dir / "remote.json").string();
        WriteFile(remote, c.values.dump());
        // Two sessions on one save: the second starts where the first stopped.
        for (int session = 1; session <= 2; ++session) {
            const RunResult r =
                RunHordeline({"--headless", "--levels", "2", "--seed", std::to_string(session),
                              "--save-dir", save, "--remote-config", remote});
            ASSERT_EQ(r.status, 0) << r.out << r.err;
            EXPECT_THAT(r.out, HasSubstr("headless: 2 levels in "));
            // No button that failed to come, no level that never ended.
            EXPECT_THAT(r.err, Not(HasSubstr("autoplay:")));
            EXPECT_THAT(r.out, Not(HasSubstr("timed out")));
            std::string notice, error;
            auto store = SqliteStore::Open(save, notice, error);
            ASSERT_TRUE(store) << error;
            EXPECT_EQ(notice, "");
            EXPECT_EQ(store->GetInt("LevelCounter", -1), 2 * session) << r.out;
            EXPECT_GE(store->GetInt("GoldCounter", -1), 0);
        }
    }
}

}  // namespace
}  // namespace hl::test
