// The headless game run: repeatability, overrides, bad data, run lengths.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppFixture.h"

namespace hl::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Runs the game as a separate process and judges it from outside, by its exit status, its output,
// the state it dumps and what is left in the store. Good runs must exit with 0. Bad overrides and
// damaged scenes must exit with 2 and name the fault before a frame is played. Tests that need
// another scene write their own scene.json first.
class AppHeadlessRun : public AppTest {};

// Runs a and b share seed 7 and c has seed 8, so one test shows both that a seed repeats and that
// it matters.
TEST_F(AppHeadlessRun, SameSeedGivesTheSameDumpAndAnotherSeedAnotherOne) {
    RunResult a = Game({"--frames", "90", "--seed", "7", "--dump-state", "a.json"});
    RunResult b = Game({"--frames", "90", "--seed", "7", "--dump-state", "b.json"});
    RunResult c = Game({"--frames", "90", "--seed", "8", "--dump-state", "c.json"});
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    ASSERT_EQ(c.status, 0) << c.err;
    // 90 frames in 1.500 s means a fixed step of 1/60 s, which does not depend on how fast the
    // machine runs.
    EXPECT_THAT(a.out, HasSubstr("headless: 90 frames, 1.500 s game time"));

    // The dumps are compared as text, so the order of objects and the way numbers are written must
    // repeat too, not just the state.
    const std::string dumpA = ReadFile(dir_ / "a.json");
    EXPECT_EQ(dumpA, ReadFile(dir_ / "b.json"));
    EXPECT_NE(dumpA, ReadFile(dir_ / "c.json"));

    // The seeds differ in where the clones went, so there must be clones to compare.
    const auto dump = nlohmann::json::parse(dumpA);
    EXPECT_EQ(dump["frame"], 90);
    EXPECT_GE(CountDumped(dump, "Crate"), 2);
    EXPECT_EQ((*DumpedObject(dump, "Spawner"))["components"]["Spawner"]["spawned"], 6);
}

TEST_F(AppHeadlessRun, SetOverridesAreAppliedBeforeLoad) {
    // With zero frames the dump shows the values as loaded, before play could change them.
    RunResult r =
        Game({"--frames", "0", "--dump-state", "dump.json", "--set", "Spawner.Spawner.spread=0.5",
              "--set", "Spinner.Spin.degreesPerSecond=[0, 0, 45]"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto dump = ReadDump("dump.json");
    EXPECT_EQ((*DumpedObject(dump, "Spawner"))["components"]["Spawner"]["spread"], 0.5);
    EXPECT_EQ((*DumpedObject(dump, "Spinner"))["components"]["Spin"]["degreesPerSecond"],
              nlohmann::json::parse("[0, 0, 45]"));
}

TEST_F(AppHeadlessRun, BadOverridesAreDataErrorsNamingWhatIsWrong) {
    struct Case {
        const char* assignment;
        const char* named;
    };
    // Each case goes wrong one step further along: no such object, no such component on an
    // existing object, no such field, no assignment, and a value of the wrong type.
    const Case cases[] = {
        {"Nobody.Spin.degreesPerSecond=[1, 2, 3]", "Nobody"},
        {"Spinner.Spawner.interval=1", "Spawner"},
        {"Spinner.Spin.speed=1", "speed"},
        {"Spinner.Spin.degreesPerSecond", "Spinner.Spin.degreesPerSecond"},  // no '='
        {"Spawner.Spawner.interval=soon", "interval"},                       // checked at load
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assignment);
        RunResult r = Game({"--frames", "5", "--set", c.assignment});
        EXPECT_EQ(r.status, 2);
        EXPECT_THAT(r.err, HasSubstr(c.named));
        // The summary of a run reads "headless: N frames", so the word must be absent here.
        EXPECT_THAT(r.out, Not(HasSubstr("frames")));  // nothing ran
    }
}

TEST_F(AppHeadlessRun, DamagedSceneIsReportedBeforeAnythingRunsAndKeepsTheStore) {
    // Gives the store an entry to lose; the snapshot below is compared after every damaged scene.
    ASSERT_EQ(Store({"set", "GoldCounter", "--int", "42"}).status, 0);
    const nlohmann::json before = StoredEntries();

    struct Case {
        const char* text;
        const char* reported;  // after "<file>: "
    };
    const Case cases[] = {
        {"{\"objects\": [\n  {\"name\": \"A\",, }\n]}", "/: invalid JSON at line 2"},
        {R"({"objects": [{"name": "A", "components": {"Spinn": {}}}]})",
         "/objects/0/components/Spinn: unknown component type 'Spinn'"},
        {R"({"objects": [{"name": "A", "components": {"Spawner": {"interval": "often"}}}]})",
         "/objects/0/components/Spawner/interval: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFile(dir_ / "scene.json", c.text);
        RunResult r = Game({"--frames", "5", "--dump-state", "dump.json"});
        EXPECT_EQ(r.status, 2);
        EXPECT_THAT(r.err, HasSubstr(ScenePath() + ": " + c.reported));
        // The cases share one folder, so this also relies on no earlier case having left a dump.
        EXPECT_FALSE(std::filesystem::exists(dir_ / "dump.json"));
        EXPECT_EQ(StoredEntries(), before);
    }
}

TEST_F(AppHeadlessRun, RunLengthComesFromFramesSecondsOrTheCap) {
    // Only the spinner: the default run goes on to the cap, and must not take long to get there.
    WriteFile(dir_ / "scene.json", R"({"objects": [{"name": "S", "components": {"Spin": {}}}]})");
    struct Case {
        std::vector<std::string> args;
        const char* summary;
    };
    // At 60 frames a second, 12 frames are 0.2 s, 0.5 s is 30 frames, and the cap of 36000 frames
    // is 600 s. Only the run without a length may report the cap.
    const Case cases[] = {
        {{"--frames", "12"}, "headless: 12 frames, 0.200 s game time, 1 objects\n"},
        {{"--seconds", "0.5"}, "headless: 30 frames, 0.500 s game time"},
        {{}, "headless: 36000 frames, 600.000 s game time, 1 objects (frame cap reached)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        RunResult r = Game(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_THAT(r.out, HasSubstr(c.summary));
    }
}

TEST_F(AppHeadlessRun, DefaultSceneIsFoundFromAnyFolder) {
    // No --scene is given, and the game is started from the test's own folder.
    RunResult r =
        RunHordeline({"--headless", "--frames", "5", "--save-dir", SaveDir()}, dir_.Path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("headless: 5 frames"));
}

TEST_F(AppHeadlessRun, DemoScenesRun) {
    // The folder is listed at run time, so a new demo is covered without a change here.
    const auto demos = std::filesystem::path(HORDELINE_SOURCE_DIR) / "data" / "demos";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(demos)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        ++count;
        RunResult r = RunHordeline(
            {"--headless", "--frames", "60", "--save-dir", SaveDir(), "--scene", entry.path()});
        EXPECT_EQ(r.status, 0) << r.err;
    }
    // Without this, an empty folder would pass with nothing run.
    EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace hl::test
