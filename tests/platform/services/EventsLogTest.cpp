/*
 * Drives the event log and the local services that write to it, then checks the JSON lines that
 * come out. Some tests keep the log in memory and read it with Lines(); others open it on a path,
 * to check writing from several threads, a path that cannot be opened and a full disk. Lines are
 * stamped from the global Time, so the fixture pins it before each test and resets it afterwards.
 * Other threads get the stamp last published with PublishClock.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Time.h"
#include "platform/services/EventsLog.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalAttribution.h"
#include "platform/services/LocalHaptics.h"
#include "platform/services/LocalRevenueAnalytics.h"
#include "platform/services/Worker.h"
#include "support/TempDir.h"

namespace hl {
namespace {

// A line that does not parse is reported as a test failure, but the caller still gets a value
// back, so callers that go on to use fields may check is_object first.
Json Parse(const std::string& line) {
    Json j;
    std::string error;
    EXPECT_TRUE(ParseJson(line, j, error)) << line << ": " << error;
    return j;
}

class EventsLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        // 1.25 is exact in binary, so it prints as 1.25 and can be compared with EXPECT_EQ.
        Time::timeD = 1.25;
        Time::frameCount = 75;
    }
    // Time is global to the process, so the pinned values would otherwise leak into later tests.
    void TearDown() override { Time::Reset(); }
};

TEST_F(EventsLogTest, ServicesWriteOneJsonLineEach) {
    EventsLog log;
    Worker worker;
    LocalAnalytics analytics(log);
    LocalRevenueAnalytics revenue(log, worker);
    LocalAttribution attribution(log);
    LocalHaptics haptics(log);

    analytics.LevelEvent(LevelEventKind::Started, 1);
    // Called through the base class, so the two-argument form is found even where the derived
    // class's own CustomEvent hides it.
    static_cast<AnalyticsService&>(analytics).CustomEvent("RW_ClaimX2.5", 3);
    analytics.CustomEvent("RW_Shop_success", 3, {{"Gun_ID", 4}});
    analytics.Transaction("money", 3, -50, 70, "upgrade1_price");
    revenue.LogEvent("ad_impression",
                     {{"ad_platform", std::string("LocalMediation")}, {"value", 0.0}});
    attribution.TrackEvent("lvl011");
    haptics.Play(HapticPattern::Failure);

    const std::vector<std::string> lines = log.Lines();
    // Seven calls above, seven lines, in call order. This is an ASSERT because the checks below
    // index up to lines[6].
    ASSERT_EQ(lines.size(), 7u);
    // Comparing the whole text also fixes the key order and spacing, which a comparison of parsed
    // values would miss.
    EXPECT_EQ(lines[0], R"({"t": 1.25, "frame": 75, "service": "analytics", "kind": "level", )"
                        R"("name": "started", "level": 1})");
    const Json custom = Parse(lines[1]);
    EXPECT_EQ(custom["name"], "RW_ClaimX2.5");
    EXPECT_FALSE(custom.contains("params")) << "an event without parameters has none";
    EXPECT_EQ(Parse(lines[2])["params"], (Json{{"Gun_ID", 4}}));
    EXPECT_EQ(lines[3],
              R"({"t": 1.25, "frame": 75, "service": "analytics", "kind": "transaction", )"
              R"("type": "money", "level": 3, "amount": -50, "final": 70, )"
              R"("source": "upgrade1_price"})");
    EXPECT_EQ(lines[4],
              R"({"t": 1.25, "frame": 75, "service": "ad_revenue", "name": "ad_impression", )"
              R"("params": {"ad_platform": "LocalMediation", "value": 0.0}})");
    EXPECT_EQ(Parse(lines[5])["token"], "lvl011");
    EXPECT_EQ(Parse(lines[6])["pattern"], "failure");
}

TEST_F(EventsLogTest, LinesFromManyThreadsStayWholeAndAreOnDiskAtOnce) {
    test::TempDir dir;
    std::string error;
    // Nothing here creates "sub", so OpenFile has to make the missing directory itself.
    auto log = EventsLog::OpenFile((dir / "sub" / "events.jsonl").string(), error);
    ASSERT_TRUE(log) << error;

    constexpr int kThreads = 4, kLines = 300;
    // Long messages make a torn write likely if lines were not written whole.
    const std::string filler(2000, 'x');
    std::vector<std::thread> threads;
    // t is captured by value because the loop changes it while earlier threads run. The log and
    // filler are shared by reference and outlive the joins below.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kLines; ++i)
                log->Write("test", Json{{"thread", t}, {"i", i}, {"filler", filler}});
        });
    for (auto& th : threads) th.join();

    // Read while the log is still open: every line must already be flushed.
    std::ifstream in(log->path());
    // The index expected next from each thread, starting at 0 when the map first sees it. Threads
    // may interleave freely, but a lost, repeated or swapped line breaks that thread's run of 0,
    // 1, 2.
    std::map<int, int> next;
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        const Json j = Parse(line);
        ASSERT_TRUE(j.is_object());
        // Shows that keys keep the order they were written in: sorted by name, "filler" would come
        // first.
        EXPECT_EQ(j.begin().key(), "t");
        EXPECT_EQ(j["service"], "test");
        EXPECT_EQ(j["filler"], filler);
        const int t = j["thread"], i = j["i"];
        EXPECT_EQ(i, next[t]++) << "each thread's lines keep their order";
        ++count;
    }
    EXPECT_EQ(count, kThreads * kLines);
}

TEST_F(EventsLogTest, OtherThreadsStampTheLatestPublishedFrame) {
    EventsLog log;
    // Takes the snapshot of 1.25 and frame 75 set in SetUp; the changes to Time below must not
    // reach it.
    log.PublishClock();
    Time::timeD = 99;
    Time::frameCount = 9999;  // not published: a worker must not read the live clock
    // Joined at once, so the line is complete before Lines() is read.
    std::thread([&] { log.Write("w", Json::object()); }).join();
    const Json j = Parse(log.Lines().at(0));
    EXPECT_EQ(j["t"], 1.25);
    EXPECT_EQ(j["frame"], 75);
}

TEST_F(EventsLogTest, AnUnwritableFileIsReported) {
    test::TempDir dir;
    // A plain file stands where the path needs a directory, so opening fails whatever rights the
    // user has.
    std::ofstream(dir / "file") << "x";
    std::string error;
    EXPECT_FALSE(EventsLog::OpenFile((dir / "file" / "events.jsonl").string(), error));
    EXPECT_NE(error.find("events: cannot write"), std::string::npos) << error;
}

// A full disk, as /dev/full is: the first line lost is said once with the file and the cause,
// and the run's listeners still see every event.
TEST_F(EventsLogTest, AFullDiskIsSaidOnceAndMarksTheLogIncomplete) {
    std::string error;
    // Opening /dev/full succeeds and only writing to it fails, so the error can show up no earlier
    // than the first Write.
    std::unique_ptr<EventsLog> log = EventsLog::OpenFile("/dev/full", error);
    ASSERT_TRUE(log) << error;
    int seen = 0;
    log->AddListener([&seen](const Json&) { ++seen; });
    EXPECT_FALSE(log->WriteFailed());
    ::testing::internal::CaptureStderr();
    // Three writes fail, yet the exact comparison below allows the message just once.
    for (int i = 0; i < 3; ++i) log->Write("analytics", Json{{"kind", "level"}, {"n", i}});
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(log->WriteFailed());
    EXPECT_EQ(err,
              "error: events: cannot write /dev/full: No space left on device; the events after "
              "it are lost\n");
    EXPECT_EQ(seen, 3);
}

}  // namespace
}  // namespace hl
