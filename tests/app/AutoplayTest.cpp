// The game's levels played by the autoplay driver, headless, on a real save folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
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
using ::testing::MatchesRegex;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

RunResult PlayThreeLevels(const TempDir& dir, const std::string& save) {
    return RunHordeline(
        {"--headless", "--levels", "3", "--seed", "5", "--save-dir", (dir / save).string()},
        dir.Path());
}

TEST(AppAutoplay, PlaysThreeLevelsLogsThemAndRepeatsWithTheSameSeed) {
    TempDir dir;
    RunResult a = PlayThreeLevels(dir, "a");
    ASSERT_EQ(a.status, 0) << a.err;
    const std::vector<std::string> lines = Lines(a.out);
    ASSERT_EQ(lines.size(), 5u) << a.out;
    for (int i = 0; i < 3; ++i)
        EXPECT_THAT(lines[i],
                    MatchesRegex("level [0-9]+: (won|lost|timed out) in [0-9]+\\.[0-9] s, "
                                 "crowd [0-9]+, zombies killed [0-9]+"));
    EXPECT_THAT(lines[3], MatchesRegex("headless: 3 levels in .* s, [0-9]+x real time"));
    // Levels 1 to 3 pay 11, 21 and 31, all banked; no upgrade is affordable before level 4.
    EXPECT_EQ(lines[4],
              "economy: 63 gold earned, 0 spent on 0 upgrades (manpower 0, income 0, "
              "boss 0), 63 left");

    // Each level opens with "started" and closes with "completed" or "failed", in turn.
    std::vector<std::string> flow;
    std::set<std::string> sounds;
    for (const std::string& line : Lines(ReadFile(dir / "a" / "events.jsonl"))) {
        if (line.empty()) continue;
        const auto event = nlohmann::json::parse(line);
        if (event.value("service", "") == "analytics" && event.value("kind", "") == "level")
            flow.push_back(event.value("name", ""));
        if (event.value("service", "") == "audio") sounds.insert(event.value("clip", ""));
    }
    // What every one of these levels does has its sound: the buttons, the start, the gunfire,
    // its hits and kills, the gates that grow the crowd, the end and the gold paid.
    for (const char* clip : {"click", "start", "shot", "hit", "zombie_death", "correct", "coins"})
        EXPECT_TRUE(sounds.count(clip)) << clip;
    EXPECT_TRUE(sounds.count("win") || sounds.count("lose"));
    ASSERT_EQ(flow.size(), 6u) << ReadFile(dir / "a" / "events.jsonl");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(flow[2 * i], "started");
        EXPECT_THAT(flow[2 * i + 1], MatchesRegex("completed|failed"));
    }

    RunResult b = PlayThreeLevels(dir, "b");
    ASSERT_EQ(b.status, 0) << b.err;
    const std::vector<std::string> again = Lines(b.out);
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(again.begin(), again.begin() + 3),
              std::vector<std::string>(lines.begin(), lines.begin() + 3));
}

// A new player hears the game's whole palette on the first level. Two sounds cannot come in an
// autoplayed win: "refuse" (the driver taps only what it can pay for) and "coin", the counter
// counting up after a claim multiplied by a video, which the driver never watches; "coins" is
// the gold paid in.
TEST(AppAutoplay, TheFirstLevelSoundsEveryEventOfPlay) {
    TempDir dir;
    const std::filesystem::path events = dir / "events.jsonl";
    RunResult r = RunHordeline({"--headless", "--levels", "1", "--seed", "3", "--save-dir",
                                (dir / "s").string(), "--events", events.string()},
                               dir.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_THAT(r.out, HasSubstr("level 1: won"));

    std::set<std::string> sounds;
    for (const std::string& line : Lines(ReadFile(events))) {
        if (line.empty()) continue;
        const auto event = nlohmann::json::parse(line);
        if (event.value("service", "") != "audio") continue;
        const std::string clip = event.value("clip", "");
        // Each weapon's gunfire has a clip of its own.
        sounds.insert(clip.rfind("shot", 0) == 0 ? "shot" : clip);
    }
    for (const char* clip :
         {"shot", "hit", "zombie_death", "explosion", "correct", "fail", "pickup", "join", "trap",
          "car_crash", "coins", "click", "start", "win"})
        EXPECT_TRUE(sounds.count(clip)) << clip;
    EXPECT_FALSE(sounds.count("lose"));
}

TEST(AppAutoplay, LevelsIsAWholeNumberAndNotMixedWithARunLength) {
    TempDir dir;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--levels", "0"},
                                                 {"--levels", "two"},
                                                 {"--levels", "2", "--frames", "10"},
                                                 {"--levels", "2", "--seconds", "1"}}) {
        std::vector<std::string> all{"--headless", "--save-dir", (dir / "s").string()};
        all.insert(all.end(), args.begin(), args.end());
        RunResult r = RunHordeline(all, dir.Path());
        EXPECT_EQ(r.status, 2) << args[1];
        EXPECT_THAT(r.err, HasSubstr("--levels"));
    }
}

}  // namespace
}  // namespace hl::test
