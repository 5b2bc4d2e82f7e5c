/*
 * Steps the local ad service by hand, frame by frame, and checks what its callbacks receive and
 * what it writes to the log. Tick starts the service after Initialize and moves a showing ad
 * along; impressions instead go through the Worker and arrive on its thread, so tests call
 * RunPending before looking for them. Without a window an ad ends after a fixed number of frames,
 * with the outcome given to SetOutcome. In a window it stays up until Close or Skip. The last test
 * checks the same hand-over to the worker for the revenue service's dependency check.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Time.h"
#include "platform/services/EventsLog.h"
#include "platform/services/LocalAds.h"
#include "platform/services/LocalRevenueAnalytics.h"
#include "platform/services/Worker.h"

namespace hl {
namespace {

// A started headless ad service whose frames are ticked by hand.
class LocalAdsTest : public ::testing::Test {
  protected:
    // Initialize comes before the callbacks on purpose: the start is reported from the first Tick,
    // in Frame() at the end, so a callback set in between still hears it.
    void SetUp() override {
        Time::Reset();
        ads.Initialize(units);
        ads.SetStartedCallback([this](const std::string&) { ++started; });
        ads.SetRewardedResultCallback([this](RewardedResult r) { results.push_back(r); });
        ads.SetInterstitialClosedCallback([this] { ++closed; });
        // Runs on the worker's thread and fills these fields without a lock. The tests rely on
        // RunPending returning only once the queued calls are done.
        ads.SetImpressionCallback([this](const std::string& unit, const AdImpression& imp) {
            impressionThread = std::this_thread::get_id();
            impressions.push_back({unit, imp});
        });
        Frame();
    }

    // Ticks first and runs the worker second, so an impression queued during a tick is delivered
    // within the same frame.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++Time::frameCount;
            ads.Tick();
            worker.RunPending();
        }
    }

    // The "ads" lines as "kind name".
    std::vector<std::string> AdEvents() const {
        std::vector<std::string> out;
        for (const auto& line : log.Lines()) {
            Json j;
            std::string error;
            if (!ParseJson(line, j, error) || j["service"] != "ads") continue;
            // Leaves out the lines about the SDK itself, so the expected lists hold only what
            // happened to ads.
            if (j["kind"] == "sdk") continue;
            out.push_back(j["kind"].get<std::string>() + " " + j["name"].get<std::string>());
        }
        return out;
    }

    // The log and worker are declared before ads, which is built from them, so they are also
    // destroyed after it.
    EventsLog log;
    Worker worker;
    // The false selects the headless mode, where ads end by themselves after a set number of
    // frames.
    LocalAds ads{log, worker, false, "LocalMediation"};
    AdUnits units{{"b"}, {"i"}, {"r"}};
    int started = 0;
    std::vector<RewardedResult> results;
    int closed = 0;
    std::vector<std::pair<std::string, AdImpression>> impressions;
    std::thread::id impressionThread;
};

TEST_F(LocalAdsTest, StartsOnTheFrameAfterInitialize) {
    // The callback was set after Initialize, before the first frame: it still hears the start.
    EXPECT_TRUE(ads.IsStarted());
    EXPECT_EQ(started, 1);
    // The repeated call reports nothing by itself; the count goes from 1 to 2 only with the next
    // frame.
    ads.Initialize(units);  // every scene load initialises again and hears "started" again
    EXPECT_EQ(started, 1);
    Frame();
    EXPECT_EQ(started, 2);
}

TEST_F(LocalAdsTest, RewardedOutcomesArriveAfterTheVideoPlays) {
    // One row per outcome. Fail still counts as available, since the failure appears only once the
    // video is asked for, and it brings a result but no impression. None has nothing to show: the
    // request is logged, yet no result ever arrives, which the empty optional stands for.
    const struct {
        AdOutcome outcome;
        bool available;
        std::optional<RewardedResult> result;
        std::vector<std::string> events;
        size_t impressions;
    } cases[] = {
        {AdOutcome::Finish,
         true,
         RewardedResult::Finished,
         {"rewarded requested", "rewarded shown", "rewarded finished", "rewarded closed"},
         1},
        {AdOutcome::Skip,
         true,
         RewardedResult::Skipped,
         {"rewarded requested", "rewarded shown", "rewarded skipped", "rewarded closed"},
         1},
        {AdOutcome::Fail,
         true,
         RewardedResult::Failed,
         {"rewarded requested", "rewarded failed"},
         0},
        {AdOutcome::None, false, std::nullopt, {"rewarded requested"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(AdOutcomeName(c.outcome));
        // Each case gets its own log and service, so lines and availability from one outcome
        // cannot reach the next. Only the worker is shared.
        EventsLog fresh;
        LocalAds local(fresh, worker, false);
        std::vector<RewardedResult> got;
        local.SetRewardedResultCallback([&](RewardedResult r) { got.push_back(r); });
        size_t seen = 0;
        local.SetImpressionCallback([&](const std::string&, const AdImpression&) { ++seen; });
        local.Initialize(units);
        local.Tick();
        local.SetOutcome(c.outcome);

        EXPECT_EQ(local.IsRewardedAvailable(), c.available);
        local.ShowRewarded();
        EXPECT_FALSE(local.IsRewardedAvailable()) << "one video at a time";
        // Starts at 1 to stop one tick short of the full length. If the length were 3, this would
        // tick twice and the single Tick below would be the third, which delivers the result.
        for (int f = 1; f < LocalAds::kHeadlessRewardedFrames; ++f) local.Tick();
        EXPECT_TRUE(got.empty()) << "the result must not come before the video has played";
        local.Tick();
        // Impressions wait for the worker, so they are counted only after this; the result itself
        // came from Tick.
        worker.RunPending();
        if (c.result) {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0], *c.result);
        } else {
            EXPECT_TRUE(got.empty());
        }
        EXPECT_EQ(seen, c.impressions);
        std::vector<std::string> events;
        for (const auto& line : fresh.Lines()) {
            Json j;
            std::string error;
            ASSERT_TRUE(ParseJson(line, j, error));
            if (j["kind"] == "rewarded")
                events.push_back("rewarded " + j["name"].get<std::string>());
        }
        EXPECT_EQ(events, c.events);
        // The finished video has to free the slot again. With None it stays unavailable, as before
        // the request.
        EXPECT_EQ(local.IsRewardedAvailable(), c.available) << "available again afterwards";
    }
}

TEST_F(LocalAdsTest, ImpressionsCarryTheirDataOnTheWorkerThread) {
    ads.ShowRewarded();
    // The worker has not run since the call, so an impression here would mean it was delivered
    // inside ShowRewarded.
    EXPECT_TRUE(impressions.empty()) << "impressions wait for the worker";
    Frame();
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressionThread, worker.threadId());
    EXPECT_NE(impressionThread, std::this_thread::get_id());
    const auto& [unit, imp] = impressions[0];
    EXPECT_EQ(unit, "r");
    EXPECT_EQ(imp.format, "REWARDED");
    EXPECT_TRUE(imp.revenue.has_value());
    EXPECT_FALSE(imp.networkName.empty());
    EXPECT_EQ(imp.currency, "USD");

    ads.LoadBanner();
    ads.ShowBanner();
    Frame();
    ASSERT_EQ(impressions.size(), 2u);
    EXPECT_EQ(impressions[1].first, "b");
    EXPECT_FALSE(impressions[1].second.revenue.has_value()) << "banners report no revenue";

    // Cleared: no more calls, even for ads already queued.
    ads.DestroyBanner();
    ads.LoadBanner();
    ads.ShowBanner();
    // Cleared between queuing and delivery: the worker still runs in the next frame, but the count
    // has to stay at 2.
    ads.SetImpressionCallback(nullptr);
    Frame();
    EXPECT_EQ(impressions.size(), 2u);
}

TEST_F(LocalAdsTest, InterstitialsCloseAndBannersAreLogged) {
    ASSERT_TRUE(ads.IsInterstitialReady());
    ads.ShowInterstitial();
    // One frame short of the full length, so the next Frame() must be the one that closes it.
    Frame(LocalAds::kHeadlessInterstitialFrames - 1);
    EXPECT_EQ(closed, 0);
    Frame();
    EXPECT_EQ(closed, 1);

    ads.SetOutcome(AdOutcome::Fail);
    ads.ShowInterstitial();
    Frame(LocalAds::kHeadlessInterstitialFrames);
    EXPECT_EQ(closed, 1) << "a failed interstitial never closes";

    ads.SetOutcome(AdOutcome::None);
    EXPECT_FALSE(ads.IsInterstitialReady());
    // The outcome is looked at when the banner is loaded: under None this logs "banner failed",
    // and the same call under Finish below logs "banner loaded".
    ads.LoadBanner();
    ads.SetOutcome(AdOutcome::Finish);
    ads.LoadBanner();
    ads.ShowBanner();
    ads.ShowBanner();  // already shown: nothing new
    ads.DestroyBanner();
    // The second ShowBanner leaves no line, and neither do the IsInterstitialReady checks.
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{
                              "interstitial requested", "interstitial shown", "interstitial closed",
                              "interstitial requested", "interstitial failed", "banner failed",
                              "banner loaded", "banner shown", "banner destroyed"}));
}

TEST_F(LocalAdsTest, InAWindowThePlayerEndsTheAd) {
    EventsLog windowLog;
    LocalAds window(windowLog, worker, true);
    std::vector<RewardedResult> got;
    window.SetRewardedResultCallback([&](RewardedResult r) { got.push_back(r); });
    window.Initialize(units);
    window.Tick();

    window.ShowRewarded();
    ASSERT_TRUE(window.showing());
    EXPECT_TRUE(window.showing()->skippable);
    // Ignored while frames are left; if it took effect, the ad would be gone at the check after
    // the loop.
    window.Close();  // not yet: the countdown runs
    // Runs the countdown out. In a window that only allows closing: the ad stays up with
    // framesLeft at 0.
    for (int f = 0; f < LocalAds::kWindowRewardedFrames; ++f) window.Tick();
    ASSERT_TRUE(window.showing());
    EXPECT_EQ(window.showing()->framesLeft, 0);
    EXPECT_TRUE(got.empty()) << "waits for the player";
    window.Close();
    // Close delivers the result at once, with no further Tick.
    EXPECT_EQ(got, (std::vector<RewardedResult>{RewardedResult::Finished}));

    window.ShowRewarded();
    window.Tick();
    // Skip does not wait for the countdown: one tick in, it ends the ad and reports Skipped.
    window.Skip();
    EXPECT_EQ(got.back(), RewardedResult::Skipped);
    EXPECT_FALSE(window.showing());
}

TEST(RevenueAnalyticsTest, TheDependencyCheckCompletesOnTheWorkerThread) {
    EventsLog log;
    Worker worker;
    LocalRevenueAnalytics revenue(log, worker);
    std::atomic<int> calls{0};
    std::thread::id where;
    // Starts as a different value from the one set below, so the later check passes only if the
    // callback wrote it.
    DependencyStatus status = DependencyStatus::Available;
    revenue.SetDependencyStatus(DependencyStatus::UnavailableMissing);
    revenue.CheckDependencies([&](DependencyStatus s) {
        where = std::this_thread::get_id();
        status = s;
        // Raised last, after where and status are written, so a count of 1 means both are filled
        // in.
        ++calls;
    });
    EXPECT_EQ(calls, 0) << "completes later, not inside the call";
    worker.RunPending();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(where, worker.threadId());
    EXPECT_NE(where, std::this_thread::get_id());
    EXPECT_EQ(status, DependencyStatus::UnavailableMissing);
    EXPECT_STREQ(DependencyStatusName(status), "UnavailableMissing");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(R"("status": "UnavailableMissing")"), std::string::npos);
}

}  // namespace
}  // namespace hl
