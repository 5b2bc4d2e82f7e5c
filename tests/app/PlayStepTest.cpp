// The scenario step that plays the level in progress as the autoplay driver would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RunHordeline.h"
#include "support/TempDir.h"

namespace hl::test {
namespace {

using ::testing::HasSubstr;

// `play` is spliced in as one whole JSON step, without a comma of its own. The until step behind
// it makes the run fail if the play step ends without a win, since isSuccess then has only 0.1 s
// to become true.
RunResult RunScript(const TempDir& dir, const std::string& play) {
    WriteFile(dir / "play.json", R"({"steps": [
      {"do": "frames", "count": 10},
      {"do": "press", "object": "Canvas/PanelMain/ButtonStart"},
      )" + play + R"(,
      {"do": "until", "component": "LevelController",
       "field": "isSuccess", "equals": true, "timeout": 0.1}
    ]})");
    return RunHordeline({"--headless", "--save-dir", (dir / "save").string(), "--script",
                         (dir / "play.json").string()},
                        dir.Path());
}

TEST(AppPlayStep, PlaysTheFirstLevelToItsWinOrSaysWhenTimeRanOut) {
    TempDir dir;
    const RunResult won = RunScript(dir, R"({"do": "play"})");
    EXPECT_EQ(won.status, 0) << won.err;
    EXPECT_THAT(ReadFile(dir / "save" / "events.jsonl"), HasSubstr("\"completed\""));

    // A second folder keeps the first run's progress out of this one. Two seconds are too few to
    // end the level, so the step fails and the run exits with 3.
    TempDir again;
    const RunResult late = RunScript(again, R"({"do": "play", "timeout": 2})");
    EXPECT_EQ(late.status, 3);
    EXPECT_THAT(late.err, HasSubstr("has not ended after 2"));
}

}  // namespace
}  // namespace hl::test
