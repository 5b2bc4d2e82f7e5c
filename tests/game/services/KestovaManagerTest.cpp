/*
 * Checks the rules by which the manager shows ads, plays haptics, and sets up normal, test and
 * creative builds. Tests prepare the save data and ad outcome, load a scene with optional
 * settings, call the manager and read the results from the event log, the save store and scene
 * objects. LevelPlayTimer and RwWatched are static state shared by the rewarded and interstitial
 * rules: a rewarded video changes both, and the interstitial decision reads them. Tests that
 * depend on their exact values therefore set them after loading and step no frame before the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "ServicesScene.h"
#include "game/flow/SaveKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace hl::test {
namespace {

using KestovaManagerTest = ServicesScene;

int CountOf(const std::vector<std::string>& steps, const std::string& step) {
    return static_cast<int>(std::count(steps.begin(), steps.end(), step));
}

TEST_F(KestovaManagerTest, TestModeGrantsEveryRewardedRequestAtOnceAndShowsNoAds) {
    // The fragment ends in a comma so that it can stand in front of other members of a JSON
    // object.
    LoadGame(R"("testMode": true,)");
    std::vector<int> results;
    // Still false while ShowAds runs, so the callback can tell a grant made inside the call from
    // one delivered in a later frame.
    bool returned = false;
    km().ShowAds(AdvertisingTypes::RewardedAds, [&](int val) {
        EXPECT_FALSE(returned) << "the grant comes before ShowAds returns";
        results.push_back(val);
    });
    returned = true;
    EXPECT_EQ(results, (std::vector<int>{1}));

    // Far above the 60 s interval used in the interstitial cases below, so a short play time
    // should not be what holds the ad back.
    GameManager::LevelPlayTimer = 999;
    km().ShowInterstitialAndBannerAds(AdvertisingTypes::Interstitial);
    Step(6 * 60);  // past the banner's 4 s
    const std::vector<std::string> steps = AdSteps();
    EXPECT_EQ(CountOf(steps, "rewarded/requested"), 0);
    EXPECT_EQ(CountOf(steps, "interstitial/requested"), 0);
    EXPECT_EQ(CountOf(steps, "banner/loaded"), 0);
    EXPECT_FALSE(ads().bannerVisible());
}

TEST_F(KestovaManagerTest, BannerFourSecondsAfterEveryLoad) {
    LoadGame("", "", 1);
    Step(3 * 60);
    EXPECT_FALSE(ads().bannerVisible());
    // 1 + 180 frames is about 3.02 s, with no banner yet; 62 more make 243 frames, about 4.05 s,
    // just past the due time.
    Step(62);
    EXPECT_TRUE(ads().bannerVisible());
    std::vector<Json> shown;
    for (const Json& e : Events("ads"))
        if (e["kind"] == "banner" && e["name"] == "shown") shown.push_back(e);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(shown[0]["t"].get<double>(), 4.0, 0.05);

    // The next load destroys nothing: the service keeps its strip and loads again 4 s later.
    Reload();
    Step(5 * 60);
    // The log spans both loads, so 2 means one banner load for each.
    EXPECT_EQ(CountOf(AdSteps(), "banner/loaded"), 2);
}

TEST_F(KestovaManagerTest, NoBannerWhenTheNetworkHasNone) {
    // Set before loading, so the banner request already meets a network with nothing to offer.
    ads().SetOutcome(AdOutcome::None);
    LoadGame();
    Step(5 * 60);
    EXPECT_FALSE(ads().bannerVisible());
    EXPECT_EQ(CountOf(AdSteps(), "banner/shown"), 0);
    // At least one failure, so that repeated attempts by the service are allowed.
    EXPECT_GE(CountOf(AdSteps(), "banner/failed"), 1);
}

// One row of the result table. An empty calls list means that the callback must never run, which
// differs from {0}, a call that reports no reward.
struct RewardCase {
    const char* what;
    AdOutcome outcome;
    std::vector<int> calls;  // callback values
    bool resetsTimer;        // and marks a rewarded video as watched
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct. It must stay in the same namespace as RewardCase.
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.what;
}

class RewardedResults : public ServicesScene, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedResults, CallBackTheLatestRequestByTheResultTable) {
    const RewardCase& c = GetParam();
    ads().SetOutcome(c.outcome);
    LoadGame();
    GameManager::LevelPlayTimer = 50;
    std::vector<int> calls;
    km().ShowAds(AdvertisingTypes::RewardedAds, [&](int val) { calls.push_back(val); });
    EXPECT_TRUE(calls.empty()) << "the result arrives with the video's end";
    // Two frames beyond the video's length let the result arrive. That is about 0.03 s, so a timer
    // reset at the end is still below 0.1 s.
    Step(LocalAds::kHeadlessRewardedFrames + 2);
    EXPECT_EQ(calls, c.calls);
    if (c.resetsTimer) {
        EXPECT_LT(GameManager::LevelPlayTimer, 0.1f);
        EXPECT_TRUE(RemoteConfigManager::RwWatched);
    } else {
        // The timer was set to 50 and has kept running, so it must be above that value.
        EXPECT_GT(GameManager::LevelPlayTimer, 50.0f);
        EXPECT_FALSE(RemoteConfigManager::RwWatched);
    }
}

// A video that fails to play grants the reward just as a finished one does. A skipped video calls
// back with 0, and with no video available there is no call at all. The lambda turns each name
// into a test name, so names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardedResults,
    ::testing::Values(RewardCase{"finished_grants", AdOutcome::Finish, {1}, true},
                      RewardCase{"failed_to_play_grants", AdOutcome::Fail, {1}, true},
                      RewardCase{"skipped_does_not", AdOutcome::Skip, {0}, false},
                      RewardCase{"none_available_never_calls", AdOutcome::None, {}, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(KestovaManagerTest, ARewardedResultAfterAReloadReachesNoOldRequester) {
    LoadGame();
    int oldCalls = 0;
    km().ShowAds(AdvertisingTypes::RewardedAds, [&](int) { ++oldCalls; });
    // Reloads five frames into the video, so its result arrives in the new scene. The old callback
    // must be dropped, while the static watched flag is still set.
    Step(5);
    Reload(LocalAds::kHeadlessRewardedFrames + 5);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_TRUE(RemoteConfigManager::RwWatched) << "the watched video still counts";
}

// One row of the interstitial rules. Case names give the level as levelCounter plus one: counter 2
// is "level_3" and passes a start level of 3, while counter 1 is "level_2" and does not.
struct InterstitialCase {
    const char* what;
    int levelCounter;  // activeLevel
    int interstitialType;
    bool rwWatched;
    float timer;  // [s]
    bool shown;
    bool rwWatchedAfter;
};

void PrintTo(const InterstitialCase& c, std::ostream* os) {
    *os << c.what;
}

class InterstitialRules : public ServicesScene,
                          public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialRules, StartLevelThenAfterRewardedRuleThenTimeRule) {
    const InterstitialCase& c = GetParam();
    SaveStore::SetInt(SaveKeys::LevelCounter, c.levelCounter);
    LoadGame("",
             R"("interstitialStartLevel": 3, "interstitialTimeInterval": 60,
                "interstitialBeforeRwTimeInterval": 30, "interstitialType": )" +
                 std::to_string(c.interstitialType));
    // Confirms that the stored counter really became the active level; otherwise the start-level
    // cases would prove nothing.
    ASSERT_EQ(GameManager::Instance->activeLevel, c.levelCounter);
    // Set after the load and with no frame before the request, so that limits such as 60 and 59
    // reach the rule exactly.
    RemoteConfigManager::RwWatched = c.rwWatched;
    GameManager::LevelPlayTimer = c.timer;
    km().ShowInterstitialAndBannerAds(AdvertisingTypes::Interstitial);
    EXPECT_EQ(CountOf(AdSteps(), "interstitial/shown"), c.shown ? 1 : 0);
    EXPECT_EQ(RemoteConfigManager::RwWatched, c.rwWatchedAfter);
    EXPECT_GE(GameManager::LevelPlayTimer, c.timer) << "showing it does not reset the timer";
    if (c.shown) {
        Step(LocalAds::kHeadlessInterstitialFrames + 2);
        EXPECT_LT(GameManager::LevelPlayTimer, 0.1f) << "its closing does";
    }
}

// Both limits come from the settings above, 60 s normally and 30 s after a rewarded video with
// type 1. The 60 s limit is inclusive: 60 shows and 59 does not. With type 1 and a watched video,
// 35 s shows the ad and clears the flag, while 25 s shows nothing and keeps it. Type 0 ignores the
// flag: 35 s is too early, and 60 s shows the ad but leaves the flag set.
INSTANTIATE_TEST_SUITE_P(
    Rules, InterstitialRules,
    ::testing::Values(
        InterstitialCase{"level_2_is_below_start_level_3", 1, 0, false, 100, false, false},
        InterstitialCase{"level_3_after_the_interval", 2, 0, false, 60, true, false},
        InterstitialCase{"level_3_before_the_interval", 2, 0, false, 59, false, false},
        InterstitialCase{"after_rewarded_35s_type_1", 2, 1, true, 35, true, false},
        InterstitialCase{"after_rewarded_25s_type_1", 2, 1, true, 25, false, true},
        InterstitialCase{"after_rewarded_35s_type_0", 2, 0, true, 35, false, true},
        InterstitialCase{"after_rewarded_60s_type_0", 2, 0, true, 60, true, true},
        InterstitialCase{"type_1_without_rewarded_uses_time", 2, 1, false, 35, false, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(KestovaManagerTest, NoInterstitialWhenNoneIsReady) {
    SaveStore::SetInt(SaveKeys::LevelCounter, 5);
    ads().SetOutcome(AdOutcome::None);
    LoadGame("", R"("interstitialStartLevel": 1, "interstitialTimeInterval": 10)");
    // Counter 5 and 100 s satisfy the start level of 1 and the 10 s interval, so the lack of a
    // ready ad is what stops it.
    GameManager::LevelPlayTimer = 100;
    km().ShowInterstitialAndBannerAds(AdvertisingTypes::Interstitial);
    // Ads become available again, so a request that had been queued would show up within the next
    // three frames.
    ads().SetOutcome(AdOutcome::Finish);
    Step(3);
    EXPECT_EQ(CountOf(AdSteps(), "interstitial/requested"), 0) << "and it is not asked again";
}

TEST_F(KestovaManagerTest, HapticsAtMostOnePerFiftyMilliseconds) {
    LoadGame();  // a fresh install: the first run switches vibration on
    ASSERT_EQ(SaveStore::GetInt(SaveKeys::Vibration), 1);
    km().VibrationType(VibrateTypes::Heavy);
    scene.Step(0.02f);
    km().VibrationType(VibrateTypes::Soft);  // 0.02 s after: dropped
    scene.Step(0.04f);
    // This is only 0.04 s after the dropped call, so it plays only if dropped calls do not restart
    // the 0.05 s window.
    km().VibrationType(VibrateTypes::Success);  // 0.06 s after the first: plays
    scene.Step(0.1f);
    // The 0.1 s step has cleared the window, so the last call is silenced by the setting and not
    // by the spacing.
    SaveStore::SetInt(SaveKeys::Vibration, 0);
    km().VibrationType(VibrateTypes::Rigid);
    std::vector<std::string> patterns;
    for (const Json& e : Events("haptics")) patterns.push_back(e["pattern"]);
    EXPECT_EQ(patterns, (std::vector<std::string>{"heavy", "success"}));
}

TEST_F(KestovaManagerTest, NormalBuildTintsTheFogAndStartsTheAnalyticsOnceTheAdsStart) {
    // With no frames stepped, the fog must already be tinted while the analytics object still
    // waits for the ads.
    LoadGame("", "", 0);
    const Color fog = scene.Find("VerticalFog")->GetComponent<MeshRenderer>()->material().color;
    EXPECT_EQ(fog, KestovaManager::kFogColor);
    EXPECT_FALSE(scene.Find("ControllerFirebase")->activeSelf());
    EXPECT_FALSE(scene.Find("Canvas/CreativePanel")->activeSelf());
    Step(3);
    EXPECT_TRUE(scene.Find("ControllerFirebase")->activeSelf());
    EXPECT_EQ(CountOf(AdSteps(), "sdk/initialized"), 1);
}

TEST_F(KestovaManagerTest, CreativeBuildOnAFreshInstallThenEveryLoad) {
    LoadGame(R"("isCreativeBuild": true,)");
    // The grant comes at creation, before the first frame's first-run defaults zero the gold.
    EXPECT_EQ(SaveStore::GetInt(SaveKeys::GoldCounter), 0);
    // This stored mark lets later loads skip the one-time unlocking of items.
    EXPECT_EQ(SaveStore::GetInt(SaveKeys::IsCreativeLoaded), 1);
    // Eight weapons and six character sets are unlocked, with the first of each selected.
    for (int i = 0; i <= 7; ++i) {
        const std::string expected = i == 0 ? "Selected" : "Obtained";
        EXPECT_EQ(SaveStore::GetString(SaveKeys::WeaponItem(i)), expected) << "weapon " << i;
    }
    for (int i = 0; i <= 5; ++i) {
        const std::string expected = i == 0 ? "Selected" : "Obtained";
        EXPECT_EQ(SaveStore::GetString(SaveKeys::CharacterItem(i)), expected) << "set " << i;
    }
    EXPECT_TRUE(scene.Find("Canvas/CreativePanel")->activeSelf());
    // Five seconds is past the banner's 4 s delay, so even a late ad step would have been logged.
    Step(5 * 60);
    EXPECT_TRUE(AdSteps().empty()) << "no ad service in a creative build";
    EXPECT_FALSE(scene.Find("ControllerFirebase")->activeSelf());

    // Later loads: the gold at every load, the one-time grant not again.
    Reload();
    EXPECT_EQ(SaveStore::GetInt(SaveKeys::GoldCounter), 90000);
    // Changes the gold and the weapon choice between loads. Gold must return to 90000, but weapon
    // 3 must stay selected; a repeated grant would select weapon 0 again.
    SaveStore::SetInt(SaveKeys::GoldCounter, 120);
    SaveStore::SetString(SaveKeys::WeaponItem(3), "Selected");
    SaveStore::SetString(SaveKeys::WeaponItem(0), "Obtained");
    Reload();
    EXPECT_EQ(SaveStore::GetInt(SaveKeys::GoldCounter), 90000);
    EXPECT_EQ(SaveStore::GetString(SaveKeys::WeaponItem(3)), "Selected");
    EXPECT_EQ(SaveStore::GetString(SaveKeys::WeaponItem(0)), "Obtained");
}

TEST_F(KestovaManagerTest, GreenScreenSwitchesFogSceneryAndFaces) {
    LoadGame(R"("isCreativeBuild": true,)");
    GameObject* buildings = scene.Find("Buildings");
    MeshRenderer* fog = scene.Find("VerticalFog")->GetComponent<MeshRenderer>();
    // Opening and closing must be exact opposites, so every change checked after the first call is
    // checked in reverse after the second.
    km().GreenScreenOpen();
    EXPECT_EQ(fog->material().color, KestovaManager::kGreenScreenColor);
    EXPECT_EQ(buildings->transform().localScale(), Vector3(0, 0, 0));
    EXPECT_TRUE(scene.Find("Canvas/CreativePanel/GreenOn")->activeSelf());
    EXPECT_FALSE(scene.Find("Canvas/CreativePanel/GreenOff")->activeSelf());
    km().GreenScreenClose();
    EXPECT_EQ(fog->material().color, KestovaManager::kFogColor);
    EXPECT_EQ(buildings->transform().localScale(), Vector3(1, 1, 1));
    EXPECT_FALSE(scene.Find("Canvas/CreativePanel/GreenOn")->activeSelf());
    EXPECT_TRUE(scene.Find("Canvas/CreativePanel/GreenOff")->activeSelf());
}

TEST_F(KestovaManagerTest, ResetDefaultStoresTheCameraTuningAndReloads) {
    LoadGame(R"("isCreativeBuild": true,)");
    // Two of the five values start away from their defaults, so the reset has to overwrite stored
    // tuning as well as write the rest.
    SaveStore::SetFloat(SaveKeys::UpwardDistance, 3);
    SaveStore::SetFloat(SaveKeys::RotationYValue, 45);
    int reloads = 0;
    // Counts reload requests instead of performing them. The stored values are checked straight
    // after ResetDefault, and the reload after one more frame.
    scene.SetReloader([&](Scene&) { ++reloads; });
    km().ResetDefault();
    EXPECT_FLOAT_EQ(SaveStore::GetFloat(SaveKeys::UpwardDistance), 15);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat(SaveKeys::ForwardDistance), 12);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat(SaveKeys::RightDistance), 0);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat(SaveKeys::RotationXValue), 50);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat(SaveKeys::RotationYValue), 0);
    Step(1);
    EXPECT_EQ(reloads, 1);
}

}  // namespace
}  // namespace hl::test
