// The balance simulator: real levels played by the driver in child runs, in parallel and in
// shards merged afterwards, the campaign's upgrades, the table, CSV and chart it makes of them,
// its raw results, and the command lines it refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "LevelTally.h"
#include "RunHordeline.h"
#include "SimCommand.h"
#include "SimRecord.h"
#include "SimRun.h"
#include "SimTable.h"
#include "support/PngImage.h"
#include "support/TempDir.h"

namespace hl::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Outcome = SimRunResult::Outcome;

// Empty pieces in the middle are kept, but an empty last one is dropped: "a,,b" gives three parts
// and "a,b," only two. So text ending in a newline yields no extra line, while a CSV row whose
// last cell may be empty needs a separator appended first.
std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) parts.push_back(part);
    return parts;
}

// Any run of spaces counts as one separator, so the cells of an aligned table come out without
// their padding. It relies on every cell holding some text, which is why the table's "-" for a
// missing value matters to the column numbers used below.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// A run of `levelTemplate` with a pit that caught `pit` zombies and a pack of 8 released.
SimRunResult Result(Outcome outcome, double duration, int crowd, int kills, int gold,
                    const std::string& levelTemplate = "Level_4", int pit = 0) {
    // The arrays are ordered pack, bridge, truck: one pack that released 8 zombies, 6 of them
    // killed. A trap's two numbers are the zombies it caught and the crowd members it took, so the
    // obstacle costs 3 members in each run made here.
    SimRunResult r{outcome, duration, crowd, kills, gold, {}};
    r.tally.levelTemplate = levelTemplate;
    r.tally.pieces = {1, 0, 0};
    r.tally.released = {8, 0, 0};
    r.tally.killed = {6, 0, 0};
    r.tally.traps = {{"pit", "LavaPit_0", pit, 0}, {"obstacle", "MovingObstacleTrap_0", 0, 3}};
    return r;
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
    // For the refused lines only `read` matters; the remaining values are fillers. They cover a
    // summary line, an unknown outcome, a missing last part and words after the end, so a match
    // has to span the whole line.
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
        // Ends the test on a mismatch, so an empty result that gets past this point is an expected
        // refusal and the loop goes on to the next line.
        ASSERT_EQ(r.has_value(), c.read);
        if (!r) continue;
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(r->outcome, c.outcome);
        EXPECT_DOUBLE_EQ(r->duration, c.duration);
        EXPECT_EQ(r->crowd, c.crowd);
        EXPECT_EQ(r->zombiesKilled, c.kills);
    }
}

TEST(AppSim, TallyLinesReadBackAsWrittenAndNothingElse) {
    LevelTally t;
    t.levelTemplate = "Level_R2";
    t.pieces = {2, 1, 0};
    t.released = {14, 5, 0};
    t.killed = {9, 1, 0};
    t.traps = {{"pit", "LavaPit_0", 3, 0}, {"ball", "MetalBallTrap_0", 1, 4}};
    const std::string line = FormatTallyLine(16, t);
    // Each set-piece is written as pieces, released and killed, so the pack reads 2 14 9, and a
    // kind the level lacks is still written as zeros. A trap adds its kind, its name, the zombies
    // caught and the members taken.
    EXPECT_EQ(line,
              "level 16 tally: template Level_R2; pack 2 14 9; bridge 1 5 1; truck 0 0 0; "
              "trap pit LavaPit_0 3 0; trap ball MetalBallTrap_0 1 4");
    int level = 0;
    EXPECT_EQ(ParseTallyLine(line, level), t);
    EXPECT_EQ(level, 16);

    // In turn: a result line instead of a tally, no truck part, a trap without name and numbers, a
    // negative count, and a stray part at the end.
    for (const char* bad : {
             "level 3: won in 41.2 s, crowd 37, zombies killed 212",
             "level 3 tally: template Level_3; pack 0 0 0; bridge 0 0 0",
             "level 3 tally: template Level_3; pack 0 0 0; bridge 0 0 0; truck 0 0 0; trap pit",
             "level 3 tally: template Level_3; pack 0 -1 0; bridge 0 0 0; truck 0 0 0",
             "level 3 tally: template Level_3; pack 0 0 0; bridge 0 0 0; truck 0 0 0; x",
         }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseTallyLine(bad, level).has_value());
    }
}

TEST(AppSim, TableTakesMeansPerLevelAndPerTemplateAndNamesTheTrapsThatHardlyActed) {
    SimTable table;
    const std::array<int, 3> early{2, 1, 1}, late{7, 5, 3};
    // Level 4 gets four runs: two won, one lost and one timed out, with a pit that catches 2
    // zombies in the first run and none in the others.
    table.Add(4, early, Result(Outcome::Won, 40, 30, 100, 50, "Level_4", 2));
    table.Add(4, early, Result(Outcome::Lost, 20, 0, 60, 10));
    table.Add(4, early, Result(Outcome::Won, 30, 10, 80, 50));
    table.Add(4, early, Result(Outcome::TimedOut, 300, 5, 0, 0));
    // A lost run without set-pieces or traps. It leaves every optional mean of its row unset,
    // which must show as missing and not as 0.
    SimRunResult bare{Outcome::Lost, 10, 0, 20, 12, {}};
    bare.tally.levelTemplate = "Level_5";
    table.Add(5, early, bare);
    // A pool level: two templates drawn under one number, with other upgrades the second time.
    table.Add(16, early, Result(Outcome::Won, 50, 40, 200, 160, "Level_R1", 1));
    table.Add(16, late, Result(Outcome::Lost, 50, 0, 200, 48, "Level_R2", 1));

    const std::vector<SimLevelRow> rows = table.Rows();
    ASSERT_EQ(rows.size(), 3u);
    const SimLevelRow& four = rows[0];
    EXPECT_EQ(four.level, 4);
    EXPECT_EQ(four.levelTemplate, "Level_4");
    EXPECT_EQ(four.runs, 4);
    EXPECT_EQ(four.upgrades, early);
    // A timed-out run counts as a run that was not won: 2 wins of 4 give 50 %. Its 300 s enter the
    // mean duration too: (40 + 20 + 30 + 300) / 4 = 97.5.
    EXPECT_DOUBLE_EQ(four.winRate, 50);
    EXPECT_DOUBLE_EQ(four.meanDuration, 97.5);
    // Only wins count for the crowd: (30 + 10) / 2 = 20. The 5 members left when the time ran out
    // are ignored.
    EXPECT_DOUBLE_EQ(four.meanCrowd.value(), 20);
    // Kills and gold are averaged over all four runs, whatever their outcome: 240 / 4 = 60 kills
    // and 110 / 4 = 27.5 gold.
    EXPECT_DOUBLE_EQ(four.meanZombiesKilled, 60);
    EXPECT_DOUBLE_EQ(four.meanGoldEarned, 27.5);
    // 2 zombies in four runs make 0.5. The level has a pit, so the runs that caught nothing count
    // as zeros, whereas the fire mean stays unset because no trap of that kind was there.
    EXPECT_DOUBLE_EQ(four.pit.value(), 0.5);
    EXPECT_FALSE(four.fire.has_value());
    EXPECT_DOUBLE_EQ(four.lost.value(), 3);
    EXPECT_DOUBLE_EQ(four.released[0].value(), 8);
    EXPECT_DOUBLE_EQ(four.shot[0].value(), 6);
    EXPECT_FALSE(four.released[1].has_value());
    // Counts the traps of the level, not the trap entries added up over its four runs, which would
    // be 8.
    EXPECT_EQ(four.traps, 2);
    // The pit caught something in one run of four; the obstacle took members in all.
    EXPECT_EQ(four.idle, std::vector<std::string>{"LavaPit_0 in 1 of 4 runs"});
    // No run of level 5 was won, so there is no crowd to average, and without traps there are no
    // losses to average either.
    EXPECT_FALSE(rows[1].meanCrowd.has_value());
    EXPECT_FALSE(rows[1].lost.has_value());
    // The runs of level 16 disagree on template and upgrades, so its row names neither. Their
    // separate figures are in the template rows.
    EXPECT_TRUE(rows[2].levelTemplate.empty());
    EXPECT_FALSE(rows[2].upgrades.has_value());

    // Only the templates that shared a level number get rows here; Level_4 and Level_5 are already
    // told apart by their level rows. Level 0 marks a row that belongs to no single number.
    const std::vector<SimLevelRow> templates = table.TemplateRows();
    ASSERT_EQ(templates.size(), 2u);
    EXPECT_EQ(templates[0].levelTemplate, "Level_R1");
    EXPECT_EQ(templates[0].level, 0);
    EXPECT_DOUBLE_EQ(templates[0].winRate, 100);
    EXPECT_EQ(templates[1].levelTemplate, "Level_R2");
    EXPECT_DOUBLE_EQ(templates[1].winRate, 0);

    std::ostringstream text, csv;
    table.Print(text);
    table.WriteCsv(csv);
    const std::vector<std::string> lines = Split(text.str(), '\n');
    ASSERT_GE(lines.size(), 11u) << text.str();
    // Aligned: every line of a table as long as its header.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i].size(), lines[0].size()) << lines[i];
    // The set-piece columns show released/shot, here 8.0/6.0 for the pack and "-" for the two
    // kinds that are not there. The last column is idle traps out of all traps: the pit, one of
    // two.
    EXPECT_EQ(Words(lines[1]),
              (std::vector<std::string>{"4", "4", "2,1,1", "50.0", "97.5", "20.0", "60.0", "27.5",
                                        "0.5", "-", "3.0", "8.0/6.0", "-", "-", "1/2"}));
    EXPECT_EQ(Words(lines[2]),
              (std::vector<std::string>{"5", "1", "2,1,1", "0.0", "10.0", "-", "20.0", "12.0", "-",
                                        "-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(Words(lines[3])[2], "-");  // mixed upgrades
    EXPECT_EQ(Words(lines[5])[0], "template");
    EXPECT_EQ(Words(lines[6])[0], "Level_R1");
    EXPECT_THAT(text.str(), HasSubstr("  level 4 (Level_4): LavaPit_0 in 1 of 4 runs\n"));
    // Each template caught something in its one run.
    EXPECT_THAT(text.str(), Not(HasSubstr("Level_R1: LavaPit_0")));

    const std::vector<std::string> csvLines = Split(csv.str(), '\n');
    // A header, three level rows and two template rows. The CSV has no second header: both kinds
    // of row share the same columns.
    ASSERT_EQ(csvLines.size(), 6u);
    EXPECT_EQ(csvLines[0],
              "level,template,runs,manpower,income,boss,win_rate_pct,mean_duration_s,"
              "mean_crowd_on_wins,mean_zombies_killed,mean_gold_earned,mean_pit_drops,"
              "mean_fire_burns,mean_members_lost_to_traps,mean_pack_released,mean_pack_shot,"
              "mean_bridge_released,mean_bridge_shot,mean_truck_released,mean_truck_shot,traps,"
              "idle_traps");
    // A missing mean is an empty field here, not the table's "-", and released and shot have a
    // column each. The last two fields are counts: 2 traps, 1 of them idle.
    EXPECT_EQ(csvLines[1], "4,Level_4,4,2,1,1,50.0,97.5,20.0,60.0,27.5,0.5,,3.0,8.0,6.0,,,,,2,1");
    // The trap counts are written as 0,0 even though the level has no traps, where the table
    // prints "-".
    EXPECT_EQ(csvLines[2], "5,Level_5,1,2,1,1,0.0,10.0,,20.0,12.0,,,,,,,,,,0,0");
    EXPECT_EQ(Split(csvLines[3], ',')[1], "");  // two templates under level 16
    EXPECT_EQ(Split(csvLines[4], ',')[0], "");  // a template's row has no level
    EXPECT_EQ(Split(csvLines[4], ',')[1], "Level_R1");
}

// Builds the part of one fixed plan that falls to the given shard: levels 3 and 4 with two runs
// each. Record(1, 1) holds all four results; of two shards, the first holds run 0 of both levels
// and the second run 1. Run 0 is a win of 40.5 s and run 1 a loss of 41.5 s.
SimRecord Record(int shard, int shards) {
    SimRecord r;
    r.firstLevel = 3;
    r.lastLevel = 4;
    r.runs = 2;
    r.seed = 9;
    r.upgradeMode = "campaign";
    r.shard = shard;
    r.shards = shards;
    r.upgrades = {{3, {1, 1, 1}}, {4, {2, 1, 1}}};
    for (int level = 3; level <= 4; ++level)
        for (int run = 0; run < 2; ++run)
            if (r.InShard(level, run))
                r.results.push_back(
                    {level, run,
                     Result(run ? Outcome::Lost : Outcome::Won, 40.5 + run, 3, 90, 41)});
    return r;
}

// Records are compared through their written text, which covers the plan, the shard and the
// upgrades as well as the results.
std::string Text(const SimRecord& r) {
    std::ostringstream out;
    WriteSimRecord(r, out);
    return out.str();
}

TEST(AppSim, RawResultsReadBackAndMergeOnlyIntoTheWholePlan) {
    SimRecord back;
    std::string error;
    std::istringstream whole(Text(Record(1, 1)));
    ASSERT_TRUE(ReadSimRecord(whole, "all", back, error)) << error;
    EXPECT_EQ(Text(back), Text(Record(1, 1)));
    ASSERT_EQ(back.results.size(), 4u);
    EXPECT_EQ(back.results[1].result, Record(1, 1).results[1].result);

    // The name "f" is what the expected messages start with, as in "f:3:" for the third line. The
    // message itself lands in the test's shared `error`.
    auto read = [&](const std::string& text, SimRecord& r) {
        std::istringstream in(text);
        return ReadSimRecord(in, "f", r, error);
    };
    SimRecord a, b;
    ASSERT_TRUE(read(Text(Record(1, 2)), a)) << error;
    ASSERT_TRUE(read(Text(Record(2, 2)), b)) << error;
    SimRecord merged;
    // The shards are handed over in reverse, yet the merged text must equal that of the unsharded
    // record: the order of the files must not reach the output.
    ASSERT_TRUE(MergeSimRecords({b, a}, {"b", "a"}, merged, error)) << error;
    EXPECT_EQ(Text(merged), Text(Record(1, 1)));

    // Files that are not raw results, or not of one shard of the plan.
    const std::string good = Text(Record(1, 2));
    // Changes the first occurrence only. The text searched for must be present: if find fails,
    // replace throws std::out_of_range, so a change of the file format shows up here at once.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const struct {
        std::string text;
        const char* named;
    } unread[] = {
        {"level,runs\n", "f:1: not the raw results"},
        {replaced("runs 2", "runs 0"), "f:2: expected \"plan"},
        {replaced("shard 1/2", "shard 3/2"), "f:3: expected \"shard i/n\""},
        {replaced("upgrades 4 2,1,1", "upgrades 4 2,1"), "f:5: expected \"upgrades"},
        {replaced("upgrades 4 2,1,1\n", ""), "upgrades of some levels"},
        {replaced(" won ", " drawn "), "unknown outcome 'drawn'"},
        {replaced("run 3 0", "run 3 1"), "belongs to another shard"},
        {replaced("run 4 0", "run 5 0"), "run 0 of level 5 is not in the plan"},
        {good + Split(good, '\n')[5] + "\n", "is there twice"},
        {replaced("; truck 0 0 0", ""), "cannot read the tally"},
    };
    for (const auto& c : unread) {
        SCOPED_TRACE(c.text);
        SimRecord r;
        EXPECT_FALSE(read(c.text, r));
        EXPECT_THAT(error, HasSubstr(c.named));
    }

    // Three parts that read well alone but do not fit together: another seed, the second shard
    // without its last result (run 1 of level 4), and the second shard with other upgrades for
    // level 4.
    SimRecord other = a, cut = b, moved = b;
    other.seed = 10;
    cut.results.pop_back();
    moved.upgrades[4] = {1, 2, 1};
    const struct {
        std::vector<SimRecord> parts;
        const char* named;
    } unmerged[] = {
        {{a}, "shard 2/2 of the plan is missing"},
        {{a, a}, "1: shard 1/2 again (also in 0)"},
        {{a, other}, "1: another plan (levels 3-4 runs 2 seed 10"},
        {{a, cut}, "run 1 of level 4 is missing (its shard 2/2 is incomplete: 1)"},
        {{a, moved}, "1: level 4 played with upgrades 1,2,1, but with 2,1,1 in 0"},
    };
    for (const auto& c : unmerged) {
        std::vector<std::string> files;
        // Each part is named by its index, so "1: ..." in a message points at the second part and
        // "in 0" at the first.
        for (size_t i = 0; i < c.parts.size(); ++i) files.push_back(std::to_string(i));
        EXPECT_FALSE(MergeSimRecords(c.parts, files, merged, error)) << c.named;
        EXPECT_THAT(error, HasSubstr(c.named));
    }
}

TEST(AppSim, PlaysRealLevelsTheSameWhateverTheJobsAndMergedFromShards) {
    TempDir dir;
    auto sim = [&](const std::vector<std::string>& extra) {
        std::vector<std::string> args{"sim", "--levels", "3-4", "--runs", "2", "--seed", "5"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunHordeline(args);
    };
    auto outputs = [&](const std::string& name) {
        return std::vector<std::string>{"--csv", (dir / (name + ".csv")).string(), "--plot",
                                        (dir / (name + ".png")).string()};
    };
    std::vector<std::string> one = outputs("one"), four = outputs("four");
    // The two runs differ only in the number of jobs, and the seed is fixed. Table, CSV and chart
    // must then be identical byte for byte, whichever child run finishes first.
    one.insert(one.end(), {"--jobs", "1"});
    four.insert(four.end(), {"--jobs", "4"});
    const RunResult a = sim(one);
    ASSERT_EQ(a.status, 0) << a.err;
    // Not a terminal: a plain line per level.
    EXPECT_THAT(a.err, HasSubstr("sim: level 3/4 done, 2 runs"));
    EXPECT_THAT(a.err, HasSubstr("sim: level 4/4 done, 2 runs"));
    const RunResult b = sim(four);
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(b.out, a.out);
    EXPECT_EQ(ReadFile(dir / "four.csv"), ReadFile(dir / "one.csv"));
    EXPECT_EQ(ReadFile(dir / "four.png"), ReadFile(dir / "one.png"));

    // The first character of the shard numbers the file: "1/2" goes to shard1.raw. Two levels with
    // two runs make four runs, so each shard plays 2, and it prints no table because it holds only
    // part of the results.
    for (const char* shard : {"1/2", "2/2"}) {
        const std::string raw = (dir / (std::string("shard") + shard[0] + ".raw")).string();
        const RunResult s = sim({"--shard", shard, "--out", raw, "--jobs", "2"});
        ASSERT_EQ(s.status, 0) << s.err;
        EXPECT_EQ(s.out, "");
        EXPECT_THAT(s.err, HasSubstr(std::string("sim: shard ") + shard + ", 2 runs in "));
    }
    const std::vector<std::string> merged = outputs("merged");
    // Shard 2 is named first on purpose, so that equal outputs also show that the order of the
    // files does not matter.
    std::vector<std::string> args{"sim", "merge", (dir / "shard2.raw").string(),
                                  (dir / "shard1.raw").string()};
    args.insert(args.end(), merged.begin(), merged.end());
    const RunResult m = RunHordeline(args);
    ASSERT_EQ(m.status, 0) << m.err;
    EXPECT_EQ(m.out, a.out);
    EXPECT_EQ(ReadFile(dir / "merged.csv"), ReadFile(dir / "one.csv"));
    EXPECT_EQ(ReadFile(dir / "merged.png"), ReadFile(dir / "one.png"));

    const std::vector<std::string> lines = Split(a.out, '\n');
    ASSERT_GE(lines.size(), 3u) << a.out;
    EXPECT_EQ(Words(lines[0])[0], "level");
    const std::vector<std::string> csv = Split(ReadFile(dir / "one.csv"), '\n');
    // A header and one row for each level. There are no template rows, as each of these levels has
    // a single template.
    ASSERT_EQ(csv.size(), 3u);
    for (int level = 3; level <= 4; ++level) {
        SCOPED_TRACE(level);
        const std::vector<std::string> cells = Split(csv[level - 2] + ",", ',');
        ASSERT_EQ(cells.size(), 22u) << csv[level - 2];
        EXPECT_EQ(Words(lines[level - 2])[0], std::to_string(level));
        EXPECT_EQ(cells[0], std::to_string(level));
        EXPECT_EQ(cells[1], "Level_" + std::to_string(level));
        EXPECT_EQ(cells[2], "2");
        // The three upgrade columns joined together: without --upgrades every upgrade is at level
        // 1.
        EXPECT_EQ(cells[3] + cells[4] + cells[5], "111");
        // With two runs per level only none, one or both can be won, so no other rate is possible.
        const double winRate = std::stod(cells[6]);
        EXPECT_TRUE(winRate == 0 || winRate == 50 || winRate == 100) << winRate;
        EXPECT_GT(std::stod(cells[7]), 1);  // seconds of play
        // The mean crowd on wins must be empty exactly when no run was won. Which case applies
        // depends on how the levels went, so the test accepts both.
        EXPECT_EQ(cells[8].empty(), winRate == 0);
        EXPECT_GT(std::stod(cells[9]), 0);
        // Every ended level pays something at its end, and the driver collects it.
        EXPECT_GT(std::stod(cells[10]), 0);
        // Both levels have a pack that meets the crowd; level 4 a pit too.
        EXPECT_GT(std::stod(cells[14]), 0);
        // The pit column is empty when the level has no pit, which differs from a pit that caught
        // nothing.
        EXPECT_EQ(cells[11].empty(), level == 3);
    }

    PngImage chart;
    ASSERT_TRUE(chart.Load((dir / "one.png").string())) << chart.error;
    EXPECT_EQ(chart.width, 800);
    EXPECT_EQ(chart.height, 480);
    EXPECT_GE(chart.Colours(), 4u);  // background, ink, grid and the series at least
    // Looks for one pixel in the colour of the duration line, red 230, green 110, blue 30, packed
    // with red in the high byte. Both loops stop at the first match.
    bool durationLine = false;
    for (int y = 0; y < chart.height && !durationLine; ++y)
        for (int x = 0; x < chart.width && !durationLine; ++x)
            durationLine = chart.Colour(x, y) == (230u << 16 | 110u << 8 | 30u);
    EXPECT_TRUE(durationLine) << "no duration line";
}

TEST(AppSim, CampaignPlaysALevelWithTheUpgradesTheDriverBoughtBeforeIt) {
    // Levels 1 to 3 pay 63 gold: before level 4 the driver buys manpower, the cheapest at 50.
    const RunResult r = RunHordeline(
        {"sim", "--levels", "3-4", "--runs", "1", "--seed", "2", "--upgrades", "campaign"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Split(r.out, '\n');
    ASSERT_GE(lines.size(), 3u) << r.out;
    // Column 2 holds the upgrades. The gold of levels 1 and 2 counts although the table starts at
    // level 3, so the campaign has to play the levels before the range as well. Level 3 is still
    // played with the starting upgrades, and 63 gold pays for one step at 50.
    EXPECT_EQ(Words(lines[1])[2], "1,1,1");
    EXPECT_EQ(Words(lines[2])[2], "2,1,1");
    // Each run starts without the campaign's gold: it earns a level's pay.
    EXPECT_THAT(Words(lines[2])[7], ::testing::AnyOf("41.0", "13.0"));
}

TEST(AppSim, BadCommandLinesAreRefusedNamingWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    // `named` is text the refusal must contain, mostly the value or option at fault. The cases sit
    // at the edges of what is accepted: upgrade levels of 0 and 21, shards 0/2 and 3/2, zero runs
    // and jobs, and options that are valid alone but not together or not in that place.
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
        {{"sim", "--levels", "1-2", "--upgrades", "campaigns"}, "or campaign"},
        {{"sim", "--levels", "1-2", "--jobs", "0"}, "--jobs"},
        {{"sim", "--levels", "1-2", "--shard", "3/2", "--out", "x"}, "'3/2'"},
        {{"sim", "--levels", "1-2", "--shard", "0/2", "--out", "x"}, "'0/2'"},
        {{"sim", "--levels", "1-2", "--shard", "1/2"}, "--shard needs --out"},
        {{"sim", "--levels", "1-2", "--shard", "1/2", "--out", "x", "--csv", "y"},
         "give --csv and --plot to `sim merge`"},
        {{"sim", "--runs", "3", "merge", "a.raw"}, "--runs belongs to a sim that plays"},
        {{"sim", "merge"}, "files"},
        {{"sim", "merge", "/no/such/file.raw"}, "cannot read /no/such/file.raw"},
        {{"--seed", "3", "sim", "--levels", "1-2"}, "--seed"},
        {{"sim", "--levels", "1", "--csv", "/no/such/folder/t.csv"}, "no folder"},
        {{"sim", "--levels", "1", "--out", "/no/such/folder/t.raw"}, "no folder"},
    };
    for (const Case& c : cases) ExpectRefused(c.args, c.named);
}

}  // namespace
}  // namespace hl::test
