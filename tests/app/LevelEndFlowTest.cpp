// A player's first session, from a fresh save folder: level 1 played to a win and collected,
// an upgrade bought on level 2's main panel, the shop opened and weapon 1 chosen; and the claim
// of the multiplied earnings in test mode. Seen through the real store and the events log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RunHordeline.h"
#include "support/TempDir.h"

namespace hl::test {
namespace {

using ::testing::HasSubstr;

// Reads the save through the game's own `store list`, in a second run after the played one has
// ended. A failed run is recorded but does not stop here; parse then throws if the output is not
// JSON.
nlohmann::json Store(const TempDir& dir) {
    const RunResult r = RunHordeline({"store", "list", "--save-dir", (dir / "save").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
}

// One JSON object per line, kept in file order, which the first test compares. A line that is not
// JSON throws.
std::vector<nlohmann::json> Events(const TempDir& dir) {
    std::vector<nlohmann::json> events;
    std::istringstream in(ReadFile(dir / "save" / "events.jsonl"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) events.push_back(nlohmann::json::parse(line));
    return events;
}

// `afterWin` is spliced into the steps array right after a comma, so it must hold at least one
// step and end without a comma. `extra` goes after the fixed arguments.
RunResult Play(const TempDir& dir, const std::string& afterWin,
               const std::vector<std::string>& extra = {}) {
    WriteFile(dir / "flow.json", R"({"steps": [
      {"do": "frames", "count": 3},
      {"do": "press", "object": "Canvas/PanelMain/ButtonStart"},
      {"do": "play"},
      )" + afterWin + R"(
    ]})");
    std::vector<std::string> args{"--headless", "--save-dir", (dir / "save").string(), "--script",
                                  (dir / "flow.json").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunHordeline(args, dir.Path());
}

TEST(AppLevelEndFlow, WinCollectUpgradeAndChooseAWeapon) {
    TempDir dir;
    // The 120 gold is stored after the level's earnings are collected, so the balance checked
    // below does not depend on what level 1 paid. The steps wait for activeLevel to be 1 before
    // touching the main panel again.
    const RunResult r = Play(dir, R"(
      {"do": "wait", "seconds": 4.5},
      {"do": "press", "object": "Canvas/PanelDynamicClaim/ButtonLevelEarnGet"},
      {"do": "until", "component": "GameManager", "field": "activeLevel", "equals": 1, "timeout": 10},
      {"do": "frames", "count": 5},
      {"do": "store", "key": "GoldCounter", "int": 120},
      {"do": "call", "object": "UIManager", "component": "UIManager", "method": "UpdateGoldText", "args": [false, 0]},
      {"do": "press", "object": "Canvas/PanelMain/UpgradeContainer/Upgrades/Upgrade1"},
      {"do": "press", "object": "Canvas/PanelMain/ButtonShop"},
      {"do": "wait", "seconds": 0.5},
      {"do": "press", "object": "Canvas/Shop/PanelShop/Backdrop/WeaponPanel/Item1"},
      {"do": "frames", "count": 5})");
    ASSERT_EQ(r.status, 0) << r.err;

    const nlohmann::json store = Store(dir);
    // The counter starts from 0: 1 means level 1 is won and level 2 comes next.
    EXPECT_EQ(store["LevelCounter"]["value"], 1);
    EXPECT_EQ(store["GoldCounter"]["value"], 40);  // 120 less the income upgrade's 80
    EXPECT_EQ(store["upgrade1_level"]["value"], 2);
    EXPECT_EQ(store["WeaponItem_1"]["value"], "Selected");
    EXPECT_EQ(store["WeaponItem_0"]["value"], "Obtained");
    EXPECT_EQ(store["SelectedWeaponItem"]["value"], 1);

    std::vector<std::string> seen;
    // Events of other kinds are passed over, so new kinds do not break the test, but an extra or
    // reordered event of these three does. `e` is const, so "level" and "amount" must be present
    // in their kinds.
    for (const nlohmann::json& e : Events(dir)) {
        if (e.value("kind", "") == "level")
            seen.push_back(e.value("name", "") + " " + e["level"].dump());
        if (e.value("kind", "") == "transaction")
            seen.push_back("transaction " + e.value("source", "") + " " + e["amount"].dump());
        if (e.value("kind", "") == "custom") seen.push_back("custom " + e.value("name", ""));
    }
    const std::vector<std::string> expected{
        "started 1", "completed 1", "transaction upgrade1_price -80", "custom Income_Upgrade"};
    EXPECT_EQ(seen, expected);
}

TEST(AppLevelEndFlow, TestModeClaimPaysTheMultipliedEarnings) {
    TempDir dir;
    const RunResult r = Play(dir, R"(
      {"do": "wait", "seconds": 2.5},
      {"do": "press", "object": "Canvas/PanelDynamicClaim/ButtonDynamicClaim"},
      {"do": "until", "component": "GameManager", "field": "activeLevel", "equals": 1, "timeout": 10})",
                             {"--set", "KestovaManager.KestovaManager.testMode=true"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Level 1 earns 11; the needle's zones multiply it by 1.5, 2, 2.5 or 3, rounded half to even.
    const int gold = Store(dir)["GoldCounter"]["value"];
    // 11 x 1.5 = 16.5 goes to 16 and 11 x 2.5 = 27.5 goes to 28, the even neighbours. The test
    // does not fix where the needle stops, so each result passes, while a plain 11 fails.
    EXPECT_THAT((std::set<int>{16, 22, 28, 33}), ::testing::Contains(gold));
}

}  // namespace
}  // namespace hl::test
