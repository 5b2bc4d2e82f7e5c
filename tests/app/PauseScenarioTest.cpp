// The pause driven by a scenario, headless: its key step with Escape stops the game behind the
// pause panel, the panel's buttons resume it and quit, and quitting keeps what was saved.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "AppFixture.h"

namespace hl::test {
namespace {

using ::testing::HasSubstr;

// Everything but the pause panel and the real-time frame read-out.
nlohmann::json GameObjects(const nlohmann::json& dump) {
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& o : dump["objects"]) {
        const std::string path = o["path"];
        if (path.rfind("Canvas/PanelPause", 0) != 0 && path.rfind("FPSDisplay", 0) != 0)
            kept.push_back(o);
    }
    return kept;
}

TEST_F(AppTest, AScenarioPausesWithEscapeResumesAndQuitsFromThePanel) {
    WriteFile(dir_ / "pause.json", R"({"steps": [
        {"do": "frames", "count": 3},
        {"do": "press", "object": "Canvas/PanelMain/ButtonStart"},
        {"do": "drag", "dx": 0.1, "dy": 0, "frames": 6},
        {"do": "release"},
        {"do": "wait", "seconds": 1},
        {"do": "key", "key": "Escape"},
        {"do": "until", "component": "PauseMenu", "field": "isPaused", "equals": true, "timeout": 0},
        {"do": "frames", "count": 1},
        {"do": "dump", "file": "paused.json"},
        {"do": "frames", "count": 300},
        {"do": "dump", "file": "still.json"},
        {"do": "press", "object": "Canvas/PanelPause/ButtonResume"},
        {"do": "wait", "seconds": 1},
        {"do": "dump", "file": "resumed.json"},
        {"do": "key", "key": "Escape"},
        {"do": "press", "object": "Canvas/PanelPause/ButtonQuit"}]})");
    const RunResult r = RunHordeline(
        {"--headless", "--save-dir", SaveDir(), "--script", Path("pause.json")}, dir_.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("(scenario done)"));

    const nlohmann::json paused = ReadDump("paused.json");
    const nlohmann::json still = ReadDump("still.json");
    EXPECT_EQ(still["time"], paused["time"]);
    EXPECT_EQ(GameObjects(still), GameObjects(paused));
    const nlohmann::json resumed = ReadDump("resumed.json");
    EXPECT_GT(resumed["time"].get<double>(), paused["time"].get<double>() + 0.9);
    EXPECT_NE(GameObjects(resumed), GameObjects(paused));

    // The drag in play was saved before the quit, with the first run's progress.
    const nlohmann::json stored = StoredEntries();
    EXPECT_EQ(stored.value("/isDragHintDone/value"_json_pointer, -1), 1);
    EXPECT_EQ(stored.value("/LevelCounter/value"_json_pointer, -1), 0);
}

}  // namespace
}  // namespace hl::test
