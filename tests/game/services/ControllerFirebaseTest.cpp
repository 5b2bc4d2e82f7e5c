/*
 * Checks the ad revenue analytics through the event log of the local services. The first two tests
 * follow the start sequence, which waits for the ad service and depends on the dependency status.
 * The last one plays a rewarded video and lets the banner appear, then compares the parameters
 * logged for both. Conditions that affect startup must be set on the host before LoadGame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesScene.h"
#include "platform/services/LocalRevenueAnalytics.h"

namespace hl::test {
namespace {

using ControllerFirebaseTest = ServicesScene;

// Reduces events to short labels so that a whole sequence can be compared at once. An event
// without a name is labelled by its kind, and one with neither gives an empty string.
std::vector<std::string> Names(const std::vector<Json>& events) {
    std::vector<std::string> out;
    for (const Json& e : events) out.push_back(e.value("name", e.value("kind", "")));
    return out;
}

TEST_F(ControllerFirebaseTest, StartsAfterTheDependencyCheckOnceTheAdsHaveStarted) {
    LoadGame("", "", 0);
    EXPECT_TRUE(Events("ad_revenue").empty()) << "nothing before the ad service starts";
    Step(3);
    const std::vector<Json> events = Events("ad_revenue");
    ASSERT_EQ(Names(events), (std::vector<std::string>{"dependencies", "collection", "started"}));
    EXPECT_EQ(events[0]["status"], "Available");
    EXPECT_EQ(events[1]["enabled"], true);
}

TEST_F(ControllerFirebaseTest, AMissingDependencyIsLoggedAndTheServiceNotStarted) {
    // Set before loading, because the check runs during startup.
    host->revenueAnalytics().SetDependencyStatus(DependencyStatus::UnavailableMissing);
    LoadGame("", "", 3);
    // The collection setting is still logged after a failed check; what is absent is "started".
    EXPECT_EQ(Names(Events("ad_revenue")),
              (std::vector<std::string>{"dependencies", "collection"}));
    std::vector<std::string> errors;
    for (const Json& e : Events("log"))
        if (e["level"] == "error") errors.push_back(e["message"]);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Could not resolve all Firebase dependencies: UnavailableMissing"}));
}

TEST_F(ControllerFirebaseTest, EveryImpressionLogsTwoEventsWithSevenParametersInOrder) {
    LoadGame();
    km().ShowAds(AdvertisingTypes::RewardedAds, [](int) {});
    Step(5 * 60);  // the video plays; the banner shows at 4 s, with no revenue reported
    std::vector<Json> impressions;
    for (const Json& e : Events("ad_revenue"))
        if (e.contains("params")) impressions.push_back(e);
    ASSERT_EQ(Names(impressions),
              (std::vector<std::string>{"ad_impression", "custom_ad_impression", "ad_impression",
                                        "custom_ad_impression"}));
    EXPECT_EQ(impressions[0]["params"], impressions[1]["params"]);
    EXPECT_EQ(impressions[2]["params"], impressions[3]["params"]);

    const Json& rewarded = impressions[0]["params"];
    std::vector<std::string> keys;
    for (auto it = rewarded.begin(); it != rewarded.end(); ++it) keys.push_back(it.key());
    // The order is not alphabetical, since ad_unit_name comes before ad_format, so this holds only
    // while Json keeps keys in insertion order.
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                              "ad_format", "value", "currency", "precision"}));
    EXPECT_EQ(rewarded["ad_platform"], "LocalMediation");
    EXPECT_EQ(rewarded["ad_source"], "LocalNetwork");
    EXPECT_EQ(rewarded["ad_unit_name"], "Rewarded");
    EXPECT_EQ(rewarded["ad_format"], "REWARDED");
    EXPECT_DOUBLE_EQ(rewarded["value"].get<double>(), 0.012);
    EXPECT_EQ(rewarded["currency"], "USD");
    EXPECT_EQ(rewarded["precision"], "estimated");

    const Json& banner = impressions[2]["params"];
    EXPECT_EQ(banner["ad_format"], "BANNER");
    // A revenue of zero must still be logged as a floating-point number; an integer 0 would pass
    // the comparison below but fail here.
    ASSERT_TRUE(banner["value"].is_number_float());
    EXPECT_EQ(banner["value"].get<double>(), 0.0);
}

}  // namespace
}  // namespace hl::test
