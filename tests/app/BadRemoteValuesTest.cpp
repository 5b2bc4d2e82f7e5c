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

// The same, but with a collect-button delay a run can wait for: any delay of 0 s or more is the
// operator's to choose, and one of 1e20 s leaves the claim panel to its video button.
nlohmann::json EverywhereButTheDelay(const nlohmann::json& value) {
    nlohmann::json all = Everywhere(value);
    all["Get_button_delay"] = "30";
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
        {"beyond int", EverywhereButTheDelay("99999999999999999999")},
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

// The values come back with every level; what is refused is said once a launch, and unusual
// values that break nothing are taken without a word.
TEST(AppBadRemoteValues, EachRefusalIsSaidOnceALaunch) {
    TempDir dir;
    nlohmann::json values = Everywhere("-50");
    values["Manpower_Upgrade_Prices"] = "10*20";
    values["Interstitial_time_interval"] = "-5";  // a time since the last ad: any value will do
    const std::string remote = (dir / "remote.json").string();
    WriteFile(remote, values.dump());
    const RunResult r = RunHordeline({"--headless", "--levels", "3", "--save-dir",
                                      (dir / "save").string(), "--remote-config", remote});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const char* const said[] = {
        "warning: remote value Random_Unlock_Cost \"-50\" refused (a price of 0 or more); using "
        "the scene's ",
        "warning: remote value Game_Difficulty \"-50\" refused (a difficulty above 0 and at most "
        "5); using the scene's value 1\n",
        "warning: remote value Shop_Reward_Money \"-50\" refused (a reward of 0 or more)",
        "warning: remote value Progression_Rate \"-50\" refused (a whole number of 1 or more)",
        "warning: remote value Get_button_delay \"-50\" refused (a delay of 0 s or more)",
        "warning: remote upgrade prices refused (Manpower_Upgrade_Prices has 2 prices, needs 19); "
        "all three upgrades keep the built-in prices\n",
    };
    for (const char* line : said) {
        const size_t first = r.err.find(line);
        EXPECT_NE(first, std::string::npos) << line << "\n" << r.err;
        EXPECT_EQ(r.err.find(line, first + 1), std::string::npos) << "said twice: " << line;
    }
    size_t lines = 0;
    for (size_t at = r.err.find("refused"); at != std::string::npos;
         at = r.err.find("refused", at + 1))
        ++lines;
    EXPECT_EQ(lines, std::size(said)) << r.err;

    WriteFile(remote, nlohmann::json{{"Game_Difficulty", "4.5"},
                                     {"Get_button_delay", "25"},
                                     {"Progression_Rate", "1000"},
                                     {"Interstitial_start_level", "-3"}}
                          .dump());
    const RunResult unusual = RunHordeline({"--headless", "--levels", "1", "--save-dir",
                                            (dir / "save2").string(), "--remote-config", remote});
    ASSERT_EQ(unusual.status, 0) << unusual.err;
    EXPECT_THAT(unusual.err, Not(HasSubstr("refused")));
}

}  // namespace
}  // namespace hl::test
