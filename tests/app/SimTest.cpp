// The balance simulator: real levels played by the driver in child runs, the table, CSV and
// chart it makes of them, and the command lines it refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "RunHordeline.h"
#include "SimCommand.h"
#include "SimRun.h"
#include "SimTable.h"
#include "support/PngImage.h"
#include "support/TempDir.h"

namespace hl::test {
namespace {

using ::testing::HasSubstr;
using Outcome = SimRunResult::Outcome;

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) parts.push_back(part);
    return parts;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

TEST(AppSim, ReadsTheDriversLevelLinesAndNothingElse) {
    struct Case {
        const char* line;
        bool read;
        int level;
        Outcome outcome;
        double duration;
        int crowd, kills;
    };
    const Case cases[] = {
        {"level 3: won in 41.2 s, crowd 37, zombies killed 212", true, 3, Outcome::Won, 41.2, 37,
         212},
        {"level 12: lost in 7.0 s, crowd 0, zombies killed 5", true, 12, Outcome::Lost, 7, 0, 5},
        {"level 1: timed out in 300.0 s, crowd 4, zombies killed 0", true, 1, Outcome::TimedOut,
         300, 4, 0},
        {"headless: 2 levels in 0.5 s, 149x real time", false, 0, Outcome::Won, 0, 0, 0},
        {"level 3: drawn in 41.2 s, crowd 37, zombies killed 212", false, 0, Outcome::Won, 0, 0, 0},
        {"level 3: won in 41.2 s, crowd 37", false, 0, Outcome::Won, 0, 0, 0},
        {"level 3: won in 41.2 s, crowd 37, zombies killed 212 more", false, 0, Outcome::Won, 0, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        int level = 0;
        const std::optional<SimRunResult> r = ParseLevelLine(c.line, level);
        ASSERT_EQ(r.has_value(), c.read);
        if (!r) continue;
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(r->outcome, c.outcome);
        EXPECT_DOUBLE_EQ(r->duration, c.duration);
        EXPECT_EQ(r->crowd, c.crowd);
        EXPECT_EQ(r->zombiesKilled, c.kills);
    }
}

TEST(AppSim, TableTakesTheCrowdFromWinsOnlyAndShowsALevelWithoutWins) {
    SimTable table;
    table.Add(4, {Outcome::Won, 40, 30, 100, 50});
    table.Add(4, {Outcome::Lost, 20, 0, 60, 10});
    table.Add(4, {Outcome::Won, 30, 10, 80, 50});
    table.Add(4, {Outcome::TimedOut, 300, 5, 0, 0});
    table.Add(5, {Outcome::Lost, 10, 0, 20, 12});

    const std::vector<SimLevelRow> rows = table.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].level, 4);
    EXPECT_EQ(rows[0].runs, 4);
    EXPECT_DOUBLE_EQ(rows[0].winRate, 50);
    EXPECT_DOUBLE_EQ(rows[0].meanDuration, 97.5);
    EXPECT_DOUBLE_EQ(rows[0].meanCrowd.value(), 20);
    EXPECT_DOUBLE_EQ(rows[0].meanZombiesKilled, 60);
    EXPECT_DOUBLE_EQ(rows[0].meanGoldEarned, 27.5);
    EXPECT_FALSE(rows[1].meanCrowd.has_value());

    std::ostringstream text, csv;
    table.Print(text);
    table.WriteCsv(csv);
    const std::vector<std::string> lines = Split(text.str(), '\n');
    ASSERT_EQ(lines.size(), 3u);
    // Aligned: every line as long as the header.
    for (const std::string& line : lines) EXPECT_EQ(line.size(), lines[0].size()) << line;
    EXPECT_EQ(Words(lines[1]),
              (std::vector<std::string>{"4", "4", "50.0", "97.5", "20.0", "60.0", "27.5"}));
    EXPECT_EQ(Words(lines[2]),
              (std::vector<std::string>{"5", "1", "0.0", "10.0", "-", "20.0", "12.0"}));
    EXPECT_THAT(csv.str(), HasSubstr("\n5,1,0.0,10.0,,20.0,12.0\n"));
}

TEST(AppSim, PlaysRealLevelsIntoTableCsvAndChartAndRepeatsWithTheSameSeed) {
    TempDir dir;
    auto sim = [&](const std::string& levels, const std::string& name) {
        return RunHordeline({"sim", "--levels", levels, "--runs", "2", "--seed", "5", "--csv",
                             (dir / (name + ".csv")).string(), "--plot",
                             (dir / (name + ".png")).string()});
    };
    const RunResult a = sim("1-2", "a");
    ASSERT_EQ(a.status, 0) << a.err;
    // Not a terminal: a plain line per level.
    EXPECT_THAT(a.err, HasSubstr("sim: level 1/2 done, 2 runs"));
    EXPECT_THAT(a.err, HasSubstr("sim: level 2/2 done, 2 runs"));

    const std::vector<std::string> lines = Split(a.out, '\n');
    ASSERT_EQ(lines.size(), 3u) << a.out;
    EXPECT_THAT(lines[0], HasSubstr("level"));
    const std::vector<std::string> csv = Split(ReadFile(dir / "a.csv"), '\n');
    ASSERT_EQ(csv.size(), 3u);
    EXPECT_EQ(csv[0],
              "level,runs,win_rate_pct,mean_duration_s,mean_crowd_on_wins,mean_zombies_killed,"
              "mean_gold_earned");
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE(level);
        const std::vector<std::string> cells = Split(csv[level], ',');
        ASSERT_EQ(cells.size(), 7u) << csv[level];
        EXPECT_EQ(Words(lines[level])[0], std::to_string(level));
        EXPECT_EQ(cells[0], std::to_string(level));
        EXPECT_EQ(cells[1], "2");
        const double winRate = std::stod(cells[2]);
        EXPECT_TRUE(winRate == 0 || winRate == 50 || winRate == 100) << winRate;
        EXPECT_GT(std::stod(cells[3]), 1);  // seconds of play
        EXPECT_EQ(cells[4].empty(), winRate == 0);
        EXPECT_GT(std::stod(cells[5]), 0);
        // Every ended level pays something at its end, and the driver collects it.
        EXPECT_GT(std::stod(cells[6]), 0);
    }

    // A run's seed depends on its level and number only, so level 2 alone repeats its row.
    const RunResult b = sim("2", "b");
    ASSERT_EQ(b.status, 0) << b.err;
    const std::vector<std::string> again = Split(ReadFile(dir / "b.csv"), '\n');
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1], csv[2]);
    EXPECT_EQ(Words(Split(b.out, '\n').back()), Words(lines[2]));

    PngImage chart;
    ASSERT_TRUE(chart.Load((dir / "a.png").string())) << chart.error;
    EXPECT_EQ(chart.width, 800);
    EXPECT_EQ(chart.height, 480);
    EXPECT_GE(chart.Colours(), 4u);  // background, ink, grid and the series at least
    bool durationLine = false;
    for (int y = 0; y < chart.height && !durationLine; ++y)
        for (int x = 0; x < chart.width && !durationLine; ++x)
            durationLine = chart.Colour(x, y) == (230u << 16 | 110u << 8 | 30u);
    EXPECT_TRUE(durationLine) << "no duration line";
}

TEST(AppSim, BadCommandLinesAreRefusedNamingWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    const Case cases[] = {
        {{"sim", "--levels", "5-2"}, "5-2"},
        {{"sim", "--levels", "x"}, "'x'"},
        {{"sim", "--levels", "0-3"}, "0-3"},
        {{"sim", "--levels", "1-"}, "1-"},
        {{"sim"}, "--levels"},
        {{"sim", "--levels", "1-2", "--runs", "0"}, "--runs"},
        {{"sim", "--levels", "1-2", "--upgrades", "0,1,1"}, "0,1,1"},
        {{"sim", "--levels", "1-2", "--upgrades", "1,1,21"}, "1,1,21"},
        {{"sim", "--levels", "1-2", "--upgrades", "1,1"}, "three upgrade levels"},
        {{"sim", "--levels", "1-2", "--upgrades", "1,1,1,1"}, "three upgrade levels"},
        {{"sim", "--levels", "1-2", "--upgrades", "1,x,1"}, "1,x,1"},
        {{"--seed", "3", "sim", "--levels", "1-2"}, "--seed"},
        {{"sim", "--levels", "1", "--csv", "/no/such/folder/t.csv"}, "no folder"},
    };
    for (const Case& c : cases) ExpectRefused(c.args, c.named);
}

}  // namespace
}  // namespace hl::test
