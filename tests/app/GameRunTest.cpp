// The game scene played as a player would: start, steer, run; then launched again on the same
// save folder.
#include "AppFixture.h"

namespace hl::test {
namespace {

using AppGameRun = AppTest;

// The player's side of the first launch. The steps run in order: the drag comes after the start
// button is pressed, and the dump is last, so run.json shows the scene after the steering and the
// ten-second run. The checks on distance, sideways position and bullets rest on these numbers, so
// a shorter wait or a smaller dx can fail them.
constexpr const char* kPlay = R"({"steps": [
  {"do": "frames", "count": 10},
  {"do": "press", "object": "Canvas/PanelMain/ButtonStart"},
  {"do": "drag", "dx": 0.2, "dy": 0, "frames": 10},
  {"do": "release"},
  {"do": "wait", "seconds": 10},
  {"do": "dump", "file": "run.json"}
]})";

// Both launches share one save folder. The first shows what the game stores by itself, then the
// store command plays the part of earlier progress, and the second launch must leave that progress
// alone.
TEST_F(AppGameRun, StartSteerAndRunThenASecondLaunchWritesNoDefaults) {
    WriteFile(dir_ / "play.json", kPlay);
    const std::vector<std::string> args{"--headless",
                                        "--save-dir",
                                        SaveDir(),
                                        "--set",
                                        "GameManager.GameManager.customLevel=true",
                                        "--set",
                                        "GameManager.GameManager.customLevelNum=1",
                                        "--script",
                                        Path("play.json")};
    RunResult first = RunHordeline(args, dir_.Path());
    ASSERT_EQ(first.status, 0) << first.err;

    // The test has put nothing in the store yet, so these entries come from the launch above.
    const nlohmann::json stored = StoredEntries();
    EXPECT_EQ(stored["LevelCounter"]["value"], 0);
    EXPECT_EQ(stored["upgrade0_level"]["value"], 1);
    EXPECT_EQ(stored["WeaponItem_0"]["value"], "Selected");
    EXPECT_EQ(stored["CharacterItem_0"]["value"], "Selected");

    const nlohmann::json dump = ReadDump("run.json");
    const auto* follower = DumpedObject(dump, "PathFollower");
    // Stops here on a missing object, because the next check dereferences the pointer.
    ASSERT_NE(follower, nullptr);
    EXPECT_GT((*follower)["components"]["PathFollower"]["distanceTravelled"].get<double>(), 40.0)
        << "the crowd ran along the level's path";
    const auto* crowd = DumpedObject(dump, "PathFollower/CharacterParent");
    ASSERT_NE(crowd, nullptr);
    // Index 0 is x, the direction of the drag's positive dx.
    EXPECT_GT((*crowd)["position"][0].get<double>(), 1.0) << "the drag steered it right";
    int bullets = 0;
    // rfind with position 0 tests for a prefix only: "Bullet(Clone)" adds 1, "Gun/Bullet" adds 0.
    for (const auto& o : dump["objects"])
        bullets += o["path"].get<std::string>().rfind("Bullet", 0) == 0;
    EXPECT_GT(bullets, 0) << "the members fired";

    // The player's progress is not overwritten by the defaults at the next launch.
    ASSERT_EQ(Store({"set", "GoldCounter", "--int", "120"}).status, 0);
    // 3 differs from the 1 the first launch stored, so defaults written again would show.
    ASSERT_EQ(Store({"set", "upgrade0_level", "--int", "3"}).status, 0);
    // With no script nothing presses ButtonStart, so play has no part in what the store holds
    // afterwards.
    RunResult second =
        RunHordeline({"--headless", "--save-dir", SaveDir(), "--frames", "30"}, dir_.Path());
    ASSERT_EQ(second.status, 0) << second.err;
    const nlohmann::json after = StoredEntries();
    EXPECT_EQ(after["GoldCounter"]["value"], 120);
    EXPECT_EQ(after["upgrade0_level"]["value"], 3);
}

// A hand-edited or damaged save: each value plays as the nearest one the game could have written,
// said once, and nothing overflows or grows without bound.
TEST_F(AppGameRun, ExtremeStoredValuesPlayAsTheNearestValidOnes) {
    // The values miss their ranges in different ways: far above, just above, below, the largest
    // int, a negative amount and a misspelt word.
    const std::vector<std::vector<std::string>> values{
        {"upgrade0_level", "--int", "100000"}, {"upgrade2_level", "--int", "57"},
        {"upgrade1_level", "--int", "-3"},     {"LevelCounter", "--int", "2147483647"},
        {"GoldCounter", "--int", "-5"},        {"WeaponItem_0", "--text", "Selectd"}};
    // Taken by value because "set" is put in front of each copy, giving for example set
    // upgrade0_level --int 100000.
    for (std::vector<std::string> v : values) {
        v.insert(v.begin(), "set");
        ASSERT_EQ(Store(v).status, 0);
    }
    const RunResult r =
        RunHordeline({"--headless", "--levels", "1", "--save-dir", SaveDir()}, dir_.Path());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The level shown is the counter plus one: 999999 gives 1000000, while the stored 2147483647
    // plus one would not fit an int.
    EXPECT_THAT(r.out, ::testing::HasSubstr("level 1000000: "));
    for (const char* said :
         {"saved value upgrade0_level = 100000 is outside what the game writes; using 20\n",
          "saved value upgrade2_level = 57 is outside what the game writes; using 20\n",
          "saved value upgrade1_level = -3 is outside what the game writes; using 1\n",
          "saved value LevelCounter = 2147483647 is outside what the game writes; using 999999\n",
          "saved value GoldCounter = -5 is outside what the game writes; using 0\n",
          "saved value WeaponItem_0 = \"Selectd\" is outside what the game writes; using "
          "\"Locked\"\n"}) {
        // The second search starts one past the first match. If there was none, npos + 1 wraps to
        // 0 and that search finds nothing either, so only the first check fails.
        const size_t at = r.err.find(said);
        EXPECT_NE(at, std::string::npos) << said << r.err;
        EXPECT_EQ(r.err.find(said, at + 1), std::string::npos) << "said twice: " << said;
    }
    const nlohmann::json after = StoredEntries();
    const int level = after["LevelCounter"]["value"];
    // A win stores the last level the counter holds; a loss leaves the key as it was.
    EXPECT_TRUE(level == 999999 || level == 2147483647) << level;
    EXPECT_GE(after["GoldCounter"]["value"].get<int>(), 0);
}

}  // namespace
}  // namespace hl::test
