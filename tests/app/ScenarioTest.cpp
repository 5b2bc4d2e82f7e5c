// Scenario files: every step kind against the demo scene, and the ways a script goes wrong.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppFixture.h"

namespace hl::test {
namespace {

using ::testing::HasSubstr;

class AppScenario : public AppTest {
  protected:
    // Overwrites the same script.json on each call, so a test can run many scripts in turn. They
    // all share the fixture's save folder, and what one run stores is there for the next.
    RunResult Script(const std::string& text, std::vector<std::string> more = {}) {
        WriteFile(dir_ / "script.json", text);
        std::vector<std::string> args{"--script", Path("script.json")};
        args.insert(args.end(), more.begin(), more.end());
        return Game(args);
    }
};

TEST_F(AppScenario, EveryStepKindDoesItsJob) {
    // The interval is set to 0 before the first frame, so the spawner's loop stays quiet until
    // SetInterval. The manual SpawnNow comes first, which makes the clone count start at 1 before
    // the loop adds its own.
    RunResult r = Script(R"({"steps": [
      {"do": "store", "key": "GoldCounter", "int": 120},
      {"do": "store", "key": "Name", "text": "x"},
      {"do": "store", "key": "R", "real": 1.5},
      {"do": "store", "key": "K", "int": 1},
      {"do": "store", "key": "K", "delete": true},
      {"do": "set", "object": "Spawner", "component": "Spawner", "field": "interval", "value": 0},
      {"do": "set", "component": "Spawner", "field": "prefab", "value": {"template": "Crate"}},
      {"do": "frames", "count": 20},
      {"do": "dump", "file": "quiet.json"},
      {"do": "call", "object": "Spawner", "component": "Spawner", "method": "SpawnNow"},
      {"do": "call", "component": "Spawner", "method": "SetInterval", "args": [0.5]},
      {"do": "until", "object": "Spawner", "component": "Spawner", "field": "spawned",
       "equals": 3, "timeout": 5},
      {"do": "dump", "file": "spawned.json"},
      {"do": "wait", "seconds": 0.25},
      {"do": "until", "component": "Spin", "field": "degreesPerSecond", "equals": [0, 90, 0],
       "timeout": 0}
    ]})");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("(scenario done)"));

    // With the interval off, 20 frames spawned nothing.
    const auto quiet = ReadDump("quiet.json");
    // The store and set steps before the dump take no frames: only the 20 that were asked for have
    // passed.
    EXPECT_EQ(quiet["frame"], 20);
    EXPECT_EQ((*DumpedObject(quiet, "Spawner"))["components"]["Spawner"]["spawned"], 0);

    // One clone by the call at frame 20; the loop sees the new interval at frame 21 and then
    // spawns every 30 frames: the third clone comes at frame 81.
    const auto spawned = ReadDump("spawned.json");
    EXPECT_EQ(spawned["frame"], 81);
    const auto& spawner = (*DumpedObject(spawned, "Spawner"))["components"]["Spawner"];
    // The count goes to 1 at frame 20, to 2 at frame 51 and to 3 at frame 81, since 0.5 s is 30
    // frames at 60 a second.
    EXPECT_EQ(spawner["spawned"], 3);
    EXPECT_EQ(spawner["interval"], 0.5);
    // The first clone, made at frame 20, is gone by frame 80, which leaves those of frames 51 and
    // 81.
    EXPECT_EQ(CountDumped(spawned, "Crate"), 2);  // each lives 60 frames: the first has gone

    // Then 15 frames of waiting and the one frame an until always runs.
    EXPECT_THAT(r.out, HasSubstr("headless: 97 frames, 1.617 s game time"));

    const auto stored = StoredEntries();
    EXPECT_EQ(stored["GoldCounter"]["value"], 120);
    EXPECT_EQ(stored["Name"]["value"], "x");
    EXPECT_EQ(stored["R"]["value"], 1.5);
    // The store is read after the game has exited. K was written and then deleted within the same
    // run, so it must not turn up here.
    EXPECT_FALSE(stored.contains("K"));
}

TEST_F(AppScenario, AFailingStepStopsTheRunNamingTheStep) {
    struct Case {
        const char* steps;
        const char* reported;
    };
    // Steps are numbered from 0, so "step 1" is the second in its list. Where a message ends in a
    // colon, the wording after it is left open. The last case waits for a count of -1, which
    // spawned never reaches, so it has to run into its timeout.
    const Case cases[] = {
        {R"([{"do": "frames", "count": 1},
             {"do": "call", "object": "Nobody", "component": "Spawner", "method": "SpawnNow"}])",
         "step 1 (call): no object 'Nobody'"},
        {R"([{"do": "call", "object": "Spinner", "component": "Spawner", "method": "SpawnNow"}])",
         "step 0 (call): 'Spinner' has no component Spawner"},
        {R"([{"do": "call", "component": "Spawner", "method": "Explode"}])",
         "step 0 (call): unknown method 'Explode' of Spawner"},
        {R"([{"do": "call", "component": "Spawner", "method": "SetInterval", "args": ["soon"]}])",
         "step 0 (call): "},
        {R"([{"do": "set", "component": "Spawnr", "field": "interval", "value": 1}])",
         "step 0 (set): unknown component type 'Spawnr'"},
        {R"([{"do": "set", "component": "Spawner", "field": "speed", "value": 1}])",
         "step 0 (set): unknown field 'speed' of Spawner"},
        {R"([{"do": "set", "component": "Spawner", "field": "interval", "value": "soon"}])",
         "step 0 (set): Spawner.Spawner.interval: "},
        {R"([{"do": "frames", "count": 2}, {"do": "wait", "seconds": 0.1},
             {"do": "until", "component": "Spawner", "field": "spawned", "equals": -1,
              "timeout": 0.5}])",
         "step 2 (until): timed out after 0.5 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        // Each case gives only the steps array, and the object around it is added here.
        RunResult r = Script(std::string(R"({"steps": )") + c.steps + "}");
        // Status 3 means that the script was read without complaint and a step then failed. A
        // script that cannot be read gives 2, as the next test shows.
        EXPECT_EQ(r.status, 3);
        EXPECT_THAT(r.err, HasSubstr(Path("script.json") + ": " + c.reported));
    }
}

TEST_F(AppScenario, AMalformedScriptIsReportedBeforeAnythingRuns) {
    struct Case {
        const char* text;
        const char* reported;
    };
    // Each starts with a store write and a dump that must not happen.
    const std::string prefix = R"({"steps": [{"do": "store", "key": "Ran", "int": 1},
                                             {"do": "dump", "file": "dump.json"}, )";
    // The prefix leaves the steps array open after two good steps, so the bad step is at index 2
    // and each text closes the array and the object itself. The last text leaves them open on
    // purpose, and its error is reported at the root. 2147483648 is one more than a signed 32-bit
    // integer can hold. The misspelt "cuont" stands beside a valid count, so the unknown key is
    // the only thing wrong.
    const Case cases[] = {
        {R"({"do": "frames"}]})", "/steps/2: missing key 'count'"},
        {R"({"do": "frames", "count": "ten"}]})", "/steps/2/count: expected a whole number"},
        {R"({"do": "frames", "cuont": 3, "count": 3}]})", "/steps/2/cuont: unknown key"},
        {R"({"do": "wait", "seconds": -1}]})", "/steps/2/seconds: "},
        {R"({"do": "store", "key": "A", "int": 1, "text": "b"}]})", "/steps/2: give exactly one"},
        {R"({"do": "store", "key": "A", "int": 2147483648}]})", "/steps/2/int: "},
        {R"({"do": "call", "component": "Spawner"}]})", "/steps/2: missing key 'method'"},
        {R"({"do": "call", "component": "Spawner", "method": "SetInterval", "args": 3}]})",
         "/steps/2/args: expected an array"},
        {R"({"count": 3}]})", "/steps/2: missing key 'do'"},
        {R"({"do": "jump", "height": 3}]})", "/steps/2/do: unknown step 'jump'; known steps: "},
        {R"({"do": "frames", "count": 1},)", "/: invalid JSON at line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RunResult r = Script(prefix + c.text);
        EXPECT_EQ(r.status, 2);
        EXPECT_THAT(r.err, HasSubstr(Path("script.json") + ": " + c.reported));
        // Checked after each case, as a dump left by one would otherwise hide which script had run
        // its steps.
        EXPECT_FALSE(std::filesystem::exists(dir_ / "dump.json"));
    }
    // One check covers all the cases because they share a save folder: had any of them run its
    // first step, "Ran" would be stored.
    EXPECT_EQ(StoredEntries(), nlohmann::json::object());
}

}  // namespace
}  // namespace hl::test
