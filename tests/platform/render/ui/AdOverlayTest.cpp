/*
 * Checks the full-screen and banner ads drawn over the game: what is laid out, which pointer
 * events the overlay takes, and which result reaches the game. Ticks advance the ad service's
 * countdown, Layout turns the service's current state into rectangles and flags, and a release
 * sent through Up may end the ad and fire a callback. A layout is a snapshot, so tests ask for a
 * new one after ticking or after a press. The time scale is shared global state that one test sets
 * to zero.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFonts.h"
#include "platform/core/Time.h"
#include "platform/data/StringTable.h"
#include "platform/render/ui/AdOverlay.h"
#include "platform/render/ui/GlyphAtlas.h"
#include "platform/render/ui/UiDrawList.h"
#include "platform/render/ui/UiPainter.h"
#include "platform/services/EventsLog.h"
#include "platform/services/LocalAds.h"
#include "platform/services/Worker.h"
#include "support/SceneFixture.h"

namespace hl::uitest {
namespace {

// The ad service as a window runs it: countdowns that wait for the player.
class AdOverlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Resets the global clock first, so a time scale left by an earlier test cannot freeze the
        // countdown here.
        Time::Reset();
        ads.Initialize(AdUnits{{"b"}, {"i"}, {"r"}});
        ads.SetRewardedResultCallback([this](RewardedResult r) { results.push_back(r); });
        ads.SetInterstitialClosedCallback([this] { ++closed; });
        Frame();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) ads.Tick();
    }
    // The result tells whether the overlay took the release, not whether the release did anything:
    // a press on an empty part of an ad gives true as well.
    bool Up(Vector2 p) { return AdOverlayPointer(ads, OverlayPointer::Up, p, screen); }
    AdOverlayLayout Layout() const { return LayOutAdOverlay(ads, screen); }

    ScopedStringTable strings{&test::ShippedStrings()};
    EventsLog log;
    Worker worker;
    // Declared after the log and the worker it is built with, so it is constructed after them and
    // destroyed before them.
    LocalAds ads{log, worker, true};
    Vector2 screen{540, 960};
    std::vector<RewardedResult> results;
    int closed = 0;
};

TEST_F(AdOverlayTest, NoAdLeavesThePointerToTheGame) {
    EXPECT_FALSE(Layout().fullScreen);
    EXPECT_FALSE(AdOverlayPointer(ads, OverlayPointer::Down, {270, 480}, screen));
    EXPECT_FALSE(Up({270, 480}));
}

TEST_F(AdOverlayTest, ARewardedVideoCanBeSkippedDuringItsCountdown) {
    ads.ShowRewarded();
    Frame();
    AdOverlayLayout l = Layout();
    ASSERT_TRUE(l.fullScreen);
    EXPECT_TRUE(l.rewarded);
    EXPECT_TRUE(l.skipShown);
    EXPECT_FALSE(l.closeShown);
    EXPECT_EQ(l.countdown, "5秒后获得奖励");  // the game's texts, Chinese by default
    {
        ScopedStringTable english(&test::ShippedStrings("en"));
        // Asks for a new layout because l already holds the Chinese text. No tick lies between the
        // two, so the number is still 5.
        EXPECT_EQ(Layout().countdown, "Reward in 5");
    }
    // Presses elsewhere are the ad's, and do nothing.
    EXPECT_TRUE(AdOverlayPointer(ads, OverlayPointer::Down, {10, 500}, screen));
    EXPECT_TRUE(Up({10, 500}));
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(Up(l.skipRect.center()));
    EXPECT_EQ(results, std::vector<RewardedResult>{RewardedResult::Skipped});
    EXPECT_FALSE(Layout().fullScreen);
}

TEST_F(AdOverlayTest, TheCloseControlAppearsWhenTheCountdownEndsAndGrantsTheReward) {
    ads.ShowRewarded();
    Frame(LocalAds::kWindowRewardedFrames / 2);
    EXPECT_NEAR(Layout().progress, 0.5f, 0.01f);
    // Brings the total to one and a half countdowns. The ad stays up past its end, with progress
    // held at 1, until the player closes it.
    Frame(LocalAds::kWindowRewardedFrames);
    const AdOverlayLayout l = Layout();
    ASSERT_TRUE(l.fullScreen);
    EXPECT_TRUE(l.closeShown);
    EXPECT_FALSE(l.skipShown);
    EXPECT_FLOAT_EQ(l.progress, 1);
    EXPECT_TRUE(Up(l.skipRect.center()));  // gone: nothing happens there any more
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(Up(l.closeRect.center()));
    EXPECT_EQ(results, std::vector<RewardedResult>{RewardedResult::Finished});
}

TEST_F(AdOverlayTest, APauseHoldsTheCountdownAndGivesTheScreenToTheGame) {
    ads.ShowRewarded();
    Frame(60);
    const int left = ads.showing()->framesLeft;
    Time::timeScale = 0;
    Frame(600);
    // Ticks made at time scale 0 do not count, so 600 of them leave framesLeft as it was.
    EXPECT_EQ(ads.showing()->framesLeft, left);
    EXPECT_FALSE(Layout().fullScreen);  // the pause panel shows; the pointer is the game's
    EXPECT_FALSE(Up(Layout().skipRect.center()));
    Time::timeScale = 1;
    Frame();
    // One tick after resuming takes off exactly one frame; the paused ticks are not made up for.
    EXPECT_EQ(ads.showing()->framesLeft, left - 1);
    EXPECT_TRUE(Layout().fullScreen);
    EXPECT_TRUE(results.empty());
}

TEST_F(AdOverlayTest, AnInterstitialHasNoSkipAndClosesAfterItsCountdown) {
    ads.ShowInterstitial();
    Frame();
    AdOverlayLayout l = Layout();
    EXPECT_FALSE(l.rewarded);
    EXPECT_FALSE(l.skipShown);
    EXPECT_FALSE(l.closeShown);
    // The close rectangle is laid out even while the control is hidden. A release there is taken
    // by the ad but does not close it.
    EXPECT_TRUE(Up(l.closeRect.center()));
    EXPECT_EQ(closed, 0);
    Frame(LocalAds::kWindowInterstitialFrames);
    l = Layout();
    EXPECT_TRUE(Up(l.closeRect.center()));
    EXPECT_EQ(closed, 1);
}

TEST_F(AdOverlayTest, TheBannerIsAStripAlongTheBottomAndAFullScreenAdCoversAll) {
    ads.LoadBanner();
    ads.ShowBanner();
    GlyphAtlas atlas(512);
    UiPainter painter(Fonts(), atlas);
    AdOverlayLayout l = Layout();
    ASSERT_TRUE(l.banner);
    EXPECT_EQ(l.bannerRect.min, Vector2(0, 0));
    EXPECT_FLOAT_EQ(l.bannerRect.size.x, screen.x);
    // On the 960 pixel high screen the strip must stay under 960 * 0.12 = 115.2 pixels.
    EXPECT_LT(l.bannerRect.size.y, screen.y * 0.12f);
    UiDrawList list;
    PaintAdOverlay(l, painter, list);
    ASSERT_FALSE(list.empty());
    // y grows upwards from the bottom edge, so nothing may rise above the strip's top; the extra
    // pixel leaves room for a soft edge.
    for (const UiVertex& v : list.vertices()) EXPECT_LE(v.y, l.bannerRect.max().y + 1);

    ads.ShowRewarded();
    Frame();
    list.Clear();
    PaintAdOverlay(Layout(), painter, list);
    ASSERT_FALSE(list.empty());
    // The backdrop comes first and covers the screen.
    const UiVertex& v = list.vertices().front();
    // The first two shape values are half extents: 270 by 480 for the 540 by 960 screen.
    EXPECT_EQ(v.shape[0], screen.x * 0.5f);
    EXPECT_EQ(v.shape[1], screen.y * 0.5f);
}

}  // namespace
}  // namespace hl::uitest
