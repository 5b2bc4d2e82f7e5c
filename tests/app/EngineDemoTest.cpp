// The engine demo scene played headless by a scenario: every engine piece shows in the dump.
#include "AppFixture.h"

namespace hl::test {
namespace {

using AppEngineDemo = AppTest;

TEST_F(AppEngineDemo, FallTriggerAgentTweenAndButtonAllShowInTheDump) {
    const std::string scene = std::string(HORDELINE_SOURCE_DIR) + "/data/demos/engine.json";
    // The steps run in order: the press comes after five frames, the walker has up to the timeout
    // of 10 to arrive, and the extra wait comes before the dump, so one snapshot serves every
    // check below.
    WriteFile(dir_ / "press.json", R"({"steps": [
      {"do": "frames", "count": 5},
      {"do": "press", "object": "Canvas/CountButton"},
      {"do": "until", "object": "Walker", "component": "WalkTo", "field": "arrived", "equals": true, "timeout": 10},
      {"do": "wait", "seconds": 3},
      {"do": "dump", "file": "demo.json"}
    ]})");
    RunResult r = RunHordeline(
        {"--headless", "--save-dir", SaveDir(), "--scene", scene, "--script", Path("press.json")},
        dir_.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json dump = ReadDump("demo.json");

    const auto* box = DumpedObject(dump, "FallingBox");
    // An assertion that stops the test, since the pointer is dereferenced next.
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR((*box)["position"][1].get<double>(), 0.5, 0.05) << "the box rests on the ground";

    const auto* zone = DumpedObject(dump, "TriggerZone");
    ASSERT_NE(zone, nullptr);
    // An exact count: entering again, or reporting one pass twice, would give 2.
    EXPECT_EQ((*zone)["components"]["TriggerCounter"]["enters"], 1)
        << "one enter as it fell through";
    EXPECT_EQ((*zone)["components"]["TriggerCounter"]["lastName"], "FallingBox");

    const auto* walker = DumpedObject(dump, "Walker");
    ASSERT_NE(walker, nullptr);
    // The loose tolerance accepts a stop anywhere from 4.5 to 5.5.
    EXPECT_NEAR((*walker)["position"][0].get<double>(), 5.0, 0.5) << "it got round the wall";

    const auto* tweened = DumpedObject(dump, "Tweened");
    ASSERT_NE(tweened, nullptr);
    EXPECT_EQ((*tweened)["components"]["TweenOnStart"]["finished"], true);
    // Far tighter than the walker's check: a finished tween must sit on its end value, give or
    // take 0.0001.
    EXPECT_NEAR((*tweened)["position"][0].get<double>(), 3.0, 1e-4);

    const auto* clicks = DumpedObject(dump, "Clicks");
    ASSERT_NE(clicks, nullptr);
    EXPECT_EQ((*clicks)["components"]["Counter"]["count"], 1) << "the press reached the button";
}

}  // namespace
}  // namespace hl::test
