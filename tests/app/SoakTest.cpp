// The soak: the checks that tell a steady session from a leaking or slowing one, a short real
// session through the executable, and the command lines it refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "RunHordeline.h"
#include "SoakReport.h"
#include "support/TempDir.h"

namespace hl::test {
namespace {

using ::testing::HasSubstr;

// A session where nothing grows: the same figures after every level.
std::vector<SoakLevel> Steady(int count) {
    // One level copied `count` times, so every window of levels compares as equal, and whatever a
    // case changes afterwards is the only reason a check can fail.
    SoakLevel level;
    level.residentBytes = 40 << 20;
    level.sceneObjects = 450;
    level.liveObjects = 9000;
    level.poolPeak = 800;
    level.frames = 2400;
    level.frameSeconds = 0.3;
    return std::vector<SoakLevel>(static_cast<size_t>(count), level);
}

// Names of the checks that ran and failed.
std::vector<std::string> Failed(const std::vector<SoakCheck>& checks) {
    // A check that was skipped for a short session is not a failure, whatever its `passed` says.
    // The names keep the order of the checks, and the cases compare them in that order.
    std::vector<std::string> names;
    for (const SoakCheck& c : checks)
        if (c.checked && !c.passed) names.push_back(c.name);
    return names;
}

TEST(AppSoak, ChecksNameWhatGrewAndOnlyWhatTheRunIsLongEnoughFor) {
    using Change = std::function<void(std::vector<SoakLevel>&)>;
    // `levels` is the length asked for and `played` the number of levels recorded. They differ
    // only in the case that a level is missing. `change` then spoils the steady session, and
    // `failed` lists the checks that must notice.
    struct Case {
        const char* what;
        int levels;
        int played;
        Change change;
        std::vector<std::string> failed;
    };
    const Case cases[] = {
        {"steady", 300, 300, [](auto&) {}, {}},
        {"a level missing", 300, 299, [](auto&) {}, {"levels"}},
        {"memory up 15 % over the last 25 levels",
         300,
         300,
         [](auto& l) {
             // From 40 to 46 MiB. Multiplying before dividing matters in integers: 115 / 100 alone
             // would be 1 and change nothing.
             for (size_t i = 275; i < 300; ++i) l[i].residentBytes = l[i].residentBytes * 115 / 100;
         },
         {"memory"}},
        {"memory up 8 % is within the margin",
         300,
         300,
         [](auto& l) {
             // From 40 to 43.2 MiB, growth that the check has to tolerate.
             for (size_t i = 275; i < 300; ++i) l[i].residentBytes = l[i].residentBytes * 108 / 100;
         },
         {}},
        // A busy machine's kernel takes pages back: a single sample or a fall is no leak.
        {"memory up 30 % in the last level alone",
         300,
         300,
         [](auto& l) { l.back().residentBytes = l.back().residentBytes * 130 / 100; },
         {}},
        {"memory down 23 %",
         300,
         300,
         [](auto& l) {
             for (size_t i = 100; i < 300; ++i) l[i].residentBytes = l[i].residentBytes * 77 / 100;
         },
         {}},
        {"memory growth before level 50 is warm-up",
         300,
         300,
         [](auto& l) {
             // Halves the first ten levels, so everything after them looks doubled. It must still
             // pass, because those levels lie in the warm-up that is not used as a base.
             for (size_t i = 0; i < 10; ++i) l[i].residentBytes /= 2;
         },
         {}},
        {"one live object more", 300, 300, [](auto& l) { ++l.back().liveObjects; }, {"objects"}},
        {"one scene object more", 300, 300, [](auto& l) { ++l.back().sceneObjects; }, {"objects"}},
        {"a dead pool entry", 300, 300, [](auto& l) { l[7].deadPoolEntries = 1; }, {"pools"}},
        {"pools 20 % larger over the last 100 levels",
         300,
         300,
         [](auto& l) {
             // The peak goes from 800 to 960 in all of the last 100 levels, unlike the single
             // tripled level in the next case.
             for (size_t i = 200; i < 300; ++i) l[i].poolPeak = l[i].poolPeak * 120 / 100;
         },
         {"pools"}},
        {"one large level is not growth", 300, 300, [](auto& l) { l[250].poolPeak *= 3; }, {}},
        // The first levels are the light ones of the sequence; the last window draws only
        // from the pool, which must be compared with the same pool levels early on.
        {"a heavier mix later is not decay",
         300,
         300,
         [](auto& l) {
             // Template 0 for the first 15 levels, then 2 and 1 in turn. With the light levels at
             // a third of the cost, the mean of the first 100 is 0.27 s against 0.3 s at the end,
             // a rise of about 11 % that comes from the mix alone.
             for (size_t i = 0; i < 300; ++i) l[i].levelTemplate = i < 15 ? 0 : 1 + i % 2;
             for (size_t i = 0; i < 15; ++i) {
                 l[i].frameSeconds /= 3;
                 l[i].poolPeak /= 3;
             }
         },
         {}},
        {"the same mix slower later is",
         300,
         300,
         [](auto& l) {
             for (size_t i = 0; i < 300; ++i) {
                 l[i].levelTemplate = i < 15 ? 0 : 1 + i % 2;
                 // Slows only template 2, which is every other level of the last 100. Their mean
                 // goes from 0.3 to 0.375 s, and as the mix is unchanged this is real decay.
                 if (i >= 200 && l[i].levelTemplate == 2) l[i].frameSeconds *= 1.5;
             }
         },
         {"frame cost"}},
        {"last 100 levels 20 % slower",
         300,
         300,
         [](auto& l) {
             for (size_t i = 200; i < 300; ++i) l[i].frameSeconds *= 1.2;
         },
         {"frame cost"}},
        {"the middle slower is not the end",
         300,
         300,
         [](auto& l) {
             // The first and the last 100 levels still cost the same, and a slow stretch between
             // them is not judged.
             for (size_t i = 100; i < 200; ++i) l[i].frameSeconds *= 1.5;
         },
         {}},
        {"frame cost down 23 % later (the first levels ran on a busy machine)",
         300,
         300,
         [](auto& l) {
             for (size_t i = 0; i < 100; ++i) l[i].frameSeconds /= 0.77;
         },
         {}},
        {"a stretch of load over 40 of the last levels",
         300,
         300,
         [](auto& l) {
             // 40 of the last 100 levels cost double. A plain mean would climb from 0.3 to 0.42 s,
             // but the other 60 are unchanged, so the check must not be swayed by a minority of
             // slow levels.
             for (size_t i = 230; i < 270; ++i) l[i].frameSeconds *= 2;
         },
         {}},
        {"a few fast levels in the first window",
         300,
         300,
         [](auto& l) {
             // The mirror image of the case above: 20 cheap levels early on must not lower the
             // base so far that the steady end looks slow.
             for (size_t i = 10; i < 30; ++i) l[i].frameSeconds /= 2;
         },
         {}},
        {"every failed check is named",
         300,
         300,
         [](auto& l) {
             for (size_t i = 200; i < 300; ++i) {
                 l[i].frameSeconds *= 1.2;
                 l[i].residentBytes *= 2;
             }
         },
         {"memory", "frame cost"}},
        // Too short for memory, pool growth and frame cost; a leaked object still shows.
        {"short: memory and cost not judged",
         5,
         5,
         [](auto& l) {
             l.back().residentBytes *= 2;
             l.back().frameSeconds *= 2;
             l.back().poolPeak *= 2;
         },
         {}},
        {"short: an object leak", 5, 5, [](auto& l) { l.back().liveObjects += 40; }, {"objects"}},
        {"150 levels: memory judged, frame cost not",
         150,
         150,
         [](auto& l) {
             // 150 levels are enough for the memory check, which sees the last 25 doubled. The
             // frame cost of the last level is tripled as well, but that check must be skipped at
             // this length.
             for (size_t i = 125; i < 150; ++i) l[i].residentBytes *= 2;
             l.back().frameSeconds *= 3;
         },
         {"memory"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SoakLevel> levels = Steady(c.played);
        c.change(levels);
        const std::vector<SoakCheck> checks = CheckSoak(c.levels, levels);
        EXPECT_EQ(Failed(checks), c.failed);
        std::ostringstream text;
        // The return value is the verdict on the whole session: true only if no check failed, with
        // skipped ones not counting against it.
        EXPECT_EQ(PrintSoakChecks(checks, text), c.failed.empty());
        // Builds the expected last line: the first failure replaces "soak: passed" and later ones
        // are added after a comma, as in "soak: failed: memory, frame cost".
        std::string verdict = "soak: passed";
        for (size_t i = 0; i < c.failed.size(); ++i) {
            EXPECT_THAT(text.str(), HasSubstr("FAILED " + c.failed[i] + ": "));
            verdict = (i == 0 ? "soak: failed: " : verdict + ", ") + c.failed[i];
        }
        EXPECT_THAT(text.str(), ::testing::EndsWith(verdict + "\n"));
    }
}

TEST(AppSoak, ResidentMemoryAndHeapInUseAreRead) {
    // Both figures are read before the block is allocated, since the comparison below is about the
    // growth it causes.
    const int64_t bytes = ResidentBytes();
    const int64_t heap = HeapBytesInUse();
    EXPECT_GT(bytes, 1 << 20);
    EXPECT_GT(heap, 0);
    // Touched megabytes of its own show up in both.
    std::vector<char> block(8 << 20, 1);
    // Only half of the 8 MiB is asked of resident memory, as the block may reuse pages that were
    // already resident; the heap figure must grow by the full size. Printing an element also keeps
    // the block in use after the reading.
    EXPECT_GE(ResidentBytes(), bytes + (4 << 20)) << static_cast<int>(block[100]);
    EXPECT_GE(HeapBytesInUse(), heap + (8 << 20));
}

TEST(AppSoak, ShortSessionOfRealLevelsPassesAndSaysWhatItMeasured) {
    TempDir dir;
    const std::string csv = (dir / "soak.csv").string();
    // Five levels are too few to judge memory and frame cost, so those two must be reported as
    // skipped, while levels, objects and pools are still judged.
    const RunResult r = RunHordeline({"soak", "--levels", "5", "--seed", "3", "--csv", csv});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr("soak: ok levels: 5 of 5 played"));
    EXPECT_THAT(r.out, HasSubstr("soak: ok objects: "));
    EXPECT_THAT(r.out, HasSubstr("soak: ok pools: "));
    EXPECT_THAT(r.out, HasSubstr(" 0 dead entries"));
    EXPECT_THAT(r.out, HasSubstr("soak: skipped memory: "));
    EXPECT_THAT(r.out, HasSubstr("soak: skipped frame cost: "));
    EXPECT_THAT(r.out, HasSubstr("soak: passed"));
    EXPECT_THAT(r.err, HasSubstr("soak: 5/5 levels"));
    // A header and a row per level, the first five levels of the sequence.
    std::istringstream rows(ReadFile(csv));
    std::string row;
    ASSERT_TRUE(std::getline(rows, row));
    EXPECT_THAT(row, ::testing::StartsWith("level,template,frames,"));
    // Levels count from 1 and templates from 0, so the rows begin "1,0," to "5,4,". The read after
    // the loop must fail, which shows that there is no sixth row.
    for (int level = 1; level <= 5; ++level) {
        ASSERT_TRUE(std::getline(rows, row)) << level;
        EXPECT_THAT(row, ::testing::StartsWith(std::to_string(level) + "," +
                                               std::to_string(level - 1) + ","));
    }
    EXPECT_FALSE(std::getline(rows, row)) << row;
}

TEST(AppSoak, BadCommandLinesAreRefusedNamingWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    // Covers a length of zero, one that is no number and one that is too large, a negative seed,
    // an option placed before the command, and a CSV path in a folder that does not exist.
    const Case cases[] = {
        {{"soak", "--levels", "0"}, "--levels"},
        {{"soak", "--levels", "x"}, "--levels"},
        {{"soak", "--levels", "100001"}, "--levels"},
        {{"soak", "--seed", "-1"}, "--seed"},
        {{"--headless", "soak", "--levels", "2"}, "--headless"},
        {{"soak", "--levels", "2", "--csv", "/nonexistent-folder/soak.csv"},
         "/nonexistent-folder/soak.csv"},
    };
    for (const Case& c : cases) ExpectRefused(c.args, c.named);
}

}  // namespace
}  // namespace hl::test
