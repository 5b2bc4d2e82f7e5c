// The levels that bring in the set-pieces and traps, played to their end by the autoplay
// driver's steering (the first three to a win), with their set-pieces and traps
// seen acting in the state dumped at its end: packs released, bridges leaping, trucks set
// loose, pits filled and closed, fire walls burning.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "RunHordeline.h"
#include "support/TempDir.h"

namespace hl::test {
namespace {

using ::testing::HasSubstr;

// The registered fields of the object at `path` in a state dump.
const nlohmann::json* Find(const nlohmann::json& dump, const std::string& path,
                           const std::string& component) {
    for (const auto& o : dump["objects"])
        if (o.value("path", "") == path && o["components"].contains(component))
            return &o["components"][component];
    return nullptr;
}

TEST(AppSetPieces, TheLevelsThatBringThemInPlayWithTheirSetPiecesActing) {
    const struct {
        int level;
        const char* path;
        const char* component;
        const char* field;
        nlohmann::json expected;
    } checks[] = {
        {1, "Level_1", "LevelController", "isSuccess", true},
        {2, "Level_2", "LevelController", "isSuccess", true},
        {3, "Level_3", "LevelController", "isSuccess", true},
        {3, "Level_3/Props/ZombiePack_0", "EnemyGroupSpawner", "isReleased", true},
        {4, "Level_4/Props/ZombiePack_0", "EnemyGroupSpawner", "isReleased", true},
        {4, "Level_4/Props/LavaPit_0", "PoolSystem", "currentDropCount", "some"},
        {6, "Level_6/Props/ZombieBridge_0", "EnemyBridgeSystem", "isSuicide", true},
        {7, "Level_7/Props/FireWallTrap_0", "FirewallSystem", "isEnabled", true},
        {8, "Level_8/Props/ZombieTruck_0/Truck", "EnemyTruckController", "isSuicide", true},
        {8, "Level_8/Props/SpikePit_0", "PoolSystem", "currentDropCount", "some"},
    };
    TempDir dir;
    for (int level = 1; level <= 8; ++level) {
        const std::string dump = (dir / ("level" + std::to_string(level) + ".json")).string();
        // Played to its end and dumped before the level-end flow reloads the scene.
        const std::string script = (dir / "play.json").string();
        WriteFile(script, R"({"steps": [{"do": "frames", "count": 3},
            {"do": "press", "object": "Canvas/PanelMain/ButtonStart"}, {"do": "play"},
            {"do": "dump", "file": ")" +
                              dump + R"("}]})");
        const RunResult r = RunHordeline(
            {"--headless", "--save-dir", (dir / std::to_string(level)).string(), "--set",
             "GameManager.GameManager.customLevel=true", "--set",
             "GameManager.GameManager.customLevelNum=" + std::to_string(level), "--script", script},
            dir.Path());
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json state = nlohmann::json::parse(ReadFile(dump));
        for (const auto& c : checks) {
            if (c.level != level) continue;
            const nlohmann::json* fields = Find(state, c.path, c.component);
            ASSERT_NE(fields, nullptr) << c.path << " " << c.component;
            if (c.expected == "some")  // how many fall depends on the run
                EXPECT_GT((*fields)[c.field].get<double>(), 0) << c.path << " " << c.field;
            else
                EXPECT_EQ((*fields)[c.field], c.expected) << c.path << " " << c.field;
        }
    }
}

}  // namespace
}  // namespace hl::test
