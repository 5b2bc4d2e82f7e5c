/*
 * Checks the three upgrade buttons from the saved gold, levels and video flags to the faces,
 * labels, crowd and event log. Most tests write the save first, load the second level, press a
 * button through UpgradeButton and then read the results. Enough gold buys the next level at once,
 * while too little offers a rewarded video whose result comes only some frames later, so
 * FinishRewarded has to run before its effects are checked. The last part tests the reading of
 * remote price lists, first without a scene and then through the loaded buttons.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ShopScene.h"
#include "game/flow/RemoteConfigManager.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace hl::test {
namespace {

// Stored values have to be in place before LoadGame, so tests set upgrade levels and flags first
// and call LoadLevelTwo last.
class UpgradeControllerTest : public ShopScene {
  protected:
    // The second level (upgrades shown) with this gold; first-run defaults already behind.
    void LoadLevelTwo(int gold, const std::string& remote = "") {
        // The stored counter starts at 0, so 1 means the second level.
        SaveStore::SetInt("LevelCounter", 1);
        SaveStore::SetInt("GoldCounter", gold);
        SaveStore::SetInt("Vibration", 1);
        LoadGame(remote);
    }
    bool Interactable(int i) { return Get(UpgradePath(i)).GetComponent<Button>()->interactable; }
    std::string Price(int i) { return TextAt(UpgradePath(i, "PriceFace/MoneyText")); }
    std::string Level(int i) { return TextAt(UpgradePath(i, "LvlText")); }
    // Runs the whole length of a headless video and three frames more, leaving room for its result
    // to be handled. Call it after the request; nothing is granted earlier.
    void FinishRewarded() { Step(LocalAds::kHeadlessRewardedFrames + 3); }
};

// One saved state of upgrade 1 and the look it must give the button. The price text is checked
// even when the video face covers for it.
struct FaceCase {
    const char* what;
    int gold;
    int level;       // stored level of upgrade 1
    bool videoUsed;  // "Free_Upgrade_wReward1" = 1
    bool priceFace, videoFace, interactable, gray;
    const char* price;
};

void PrintTo(const FaceCase& c, std::ostream* os) {
    *os << c.what;
}

class UpgradeFaces : public UpgradeControllerTest,
                     public ::testing::WithParamInterface<FaceCase> {};

TEST_P(UpgradeFaces, FollowStoredGoldLevelAndVideoFlag) {
    const FaceCase& c = GetParam();
    SaveStore::SetInt("upgrade1_level", c.level);
    if (c.videoUsed) SaveStore::SetInt("Free_Upgrade_wReward1", 1);
    LoadLevelTwo(c.gold);
    EXPECT_EQ(Active(UpgradePath(1, "PriceFace")), c.priceFace);
    EXPECT_EQ(Active(UpgradePath(1, "VideoFace")), c.videoFace);
    EXPECT_EQ(Interactable(1), c.interactable);
    EXPECT_EQ(Active(UpgradePath(1, "GrayFilter")), c.gray);
    EXPECT_EQ(Price(1), c.price);
    EXPECT_EQ(Level(1), std::to_string(c.level));
    const std::string sprite = Get(UpgradePath(1)).GetComponent<Image>()->sprite;
    // Comparing two conditions checks both directions: the maximum sprite must be there at level
    // 20 and must not be there at a lower level.
    EXPECT_EQ(sprite == "upgrade_max", c.level == 20);
}

// Level 1 costs 50 and level 2 costs 150. With 40 gold the video is offered; the same 40 after a
// used video gives a grey, locked price. Gold equal to the price is enough, and then the used
// video no longer matters, as 150 gold at level 2 shows. At level 20 no amount of gold unlocks the
// button.
INSTANTIATE_TEST_SUITE_P(
    States, UpgradeFaces,
    ::testing::Values(
        FaceCase{"video_with_40_gold", 40, 1, false, false, true, true, false, "50"},
        FaceCase{"buyable_with_50_gold", 50, 1, false, true, false, true, false, "50"},
        FaceCase{"spent_after_a_video", 40, 1, true, true, false, false, true, "50"},
        FaceCase{"buyable_despite_a_video", 150, 2, true, true, false, true, false, "150"},
        FaceCase{"maximum", 99999, 20, false, true, false, false, true, "MAX"}));

TEST_F(UpgradeControllerTest, FreshInstallShowsLevelOneEverywhere) {
    LoadGame();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Level(i), "1");
        EXPECT_TRUE(Active(UpgradePath(i, "VideoFace"))) << i;  // no gold yet
    }
}

// The index picks the button and the store keys; the event name is also the name of the event's
// single parameter.
struct PurchaseCase {
    int index;
    const char* event;
    int membersAdded;  // the manpower member, or the boss that level 2 brings
};

void PrintTo(const PurchaseCase& c, std::ostream* os) {
    *os << c.event;
}

class UpgradePurchases : public UpgradeControllerTest,
                         public ::testing::WithParamInterface<PurchaseCase> {};

// All three upgrades follow the same path: 120 - 50 leaves 70 gold, the level goes from 1 to 2,
// and one transaction and one custom event are logged. They differ only in the event name and in
// how the crowd grows.
TEST_P(UpgradePurchases, PayLevelUpReportAndReachTheCrowd) {
    const PurchaseCase& c = GetParam();
    LoadLevelTwo(120);
    // Taken before the press, so that the test depends on the growth and not on the size the crowd
    // starts with.
    const int members = crowd().characterCount;
    upgrades().UpgradeButton(c.index);
    Step(2);

    EXPECT_EQ(SaveStore::GetInt("GoldCounter"), 70);
    EXPECT_EQ(SaveStore::GetInt("upgrade" + std::to_string(c.index) + "_level"), 2);
    EXPECT_EQ(TextAt("Canvas/Gold"), "70");
    EXPECT_EQ(Level(c.index), "2");
    EXPECT_EQ(crowd().characterCount - members, c.membersAdded);

    const auto transactions = Events("analytics", "transaction");
    // An assertion that ends the test, since the lines below index the first element.
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_EQ(transactions[0]["type"], "money");
    EXPECT_EQ(transactions[0]["level"], 2);
    EXPECT_EQ(transactions[0]["amount"], -50);
    EXPECT_EQ(transactions[0]["final"], 70);
    EXPECT_EQ(transactions[0]["source"], "upgrade" + std::to_string(c.index) + "_price");
    const auto events = Custom(c.event);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["level"], 2);
    // The parameter carries the level reached, not the one paid from.
    EXPECT_EQ(events[0]["params"], Json({{c.event, 2}}));
    const auto haptics = Events("haptics");
    ASSERT_FALSE(haptics.empty());
    // Only the latest haptic is compared; earlier ones may be in the log.
    EXPECT_EQ(haptics.back()["pattern"], "medium");
    // The rest of the gold no longer pays for the next step: that button offers a video.
    EXPECT_TRUE(Active(UpgradePath(c.index, "VideoFace")));
}

INSTANTIATE_TEST_SUITE_P(Upgrades, UpgradePurchases,
                         ::testing::Values(PurchaseCase{0, "Manpower_Upgrade", 1},
                                           PurchaseCase{1, "Income_Upgrade", 0},
                                           PurchaseCase{2, "Boss_Upgrade", 1}));

// With no gold the button at level 3 starts a video. The reward raises the level to 4 and sets the
// used flag, but takes no gold and so logs no transaction.
TEST_F(UpgradeControllerTest, GrantedVideoRaisesOnceUntilTheNextWin) {
    SaveStore::SetInt("upgrade0_level", 3);
    LoadLevelTwo(0);
    // Counted before the video, as the new manpower member joins only with the reward.
    const int members = crowd().characterCount;
    upgrades().UpgradeButton(0);
    EXPECT_EQ(SaveStore::GetInt("upgrade0_level"), 3);  // nothing before the video's end
    FinishRewarded();

    EXPECT_EQ(SaveStore::GetInt("upgrade0_level"), 4);
    EXPECT_EQ(SaveStore::GetInt("Free_Upgrade_wReward0"), 1);
    EXPECT_EQ(SaveStore::GetInt("GoldCounter"), 0);
    EXPECT_EQ(crowd().characterCount - members, 1);
    const auto events = Custom("RW_Manpower_Upgrade");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["params"], Json({{"Upgrade_Level", 4}}));
    EXPECT_TRUE(Events("analytics", "transaction").empty());
    // Spent: the price of level 4, greyed and locked.
    EXPECT_TRUE(Active(UpgradePath(0, "PriceFace")));
    EXPECT_FALSE(Active(UpgradePath(0, "VideoFace")));
    EXPECT_EQ(Price(0), "500");
    EXPECT_FALSE(Interactable(0));
    EXPECT_TRUE(Active(UpgradePath(0, "GrayFilter")));
    EXPECT_TRUE(Active(UpgradePath(1, "VideoFace")));  // the others still offer theirs

    // A stray second result grants nothing more.
    upgrades().UpgradeRewardedCallBack(1);
    // The callback was called directly with a success result while no video was pending, so the
    // level must stay at 4.
    EXPECT_EQ(SaveStore::GetInt("upgrade0_level"), 4);

    // The flags go after a won level: the video is offered again.
    for (int i = 0; i < 3; ++i) SaveStore::SetInt("Free_Upgrade_wReward" + std::to_string(i), 0);
    // The flags were changed only in the store, so the scene is loaded again for the buttons to
    // read them.
    Reload();
    EXPECT_TRUE(Active(UpgradePath(0, "VideoFace")));
    EXPECT_TRUE(Interactable(0));
    EXPECT_FALSE(Active(UpgradePath(0, "GrayFilter")));
}

// The shop's video adds 200 to the 40 gold. The upgrade buttons must follow without a reload: 240
// covers the price of 50, so the offer gives way to the price.
TEST_F(UpgradeControllerTest, GoldFromTheShopTurnsAVideoFaceBackToThePrice) {
    LoadLevelTwo(40);
    ASSERT_TRUE(Active(UpgradePath(0, "VideoFace")));
    shop().RewardMoneyRequest();
    FinishRewarded();
    EXPECT_EQ(SaveStore::GetInt("GoldCounter"), 240);
    EXPECT_TRUE(Active(UpgradePath(0, "PriceFace")));
    EXPECT_FALSE(Active(UpgradePath(0, "VideoFace")));
    EXPECT_EQ(Price(0), "50");
}

TEST_F(UpgradeControllerTest, SkippedVideoChangesNothing) {
    ads().SetOutcome(AdOutcome::Skip);
    LoadLevelTwo(10);
    upgrades().UpgradeButton(2);
    FinishRewarded();
    // The fallback of 1 lets the check pass whether the key was left absent or holds the starting
    // level.
    EXPECT_EQ(SaveStore::GetInt("upgrade2_level", 1), 1);
    // Even a stored 0 would fail here: a skipped video must not touch the flag at all.
    EXPECT_FALSE(SaveStore::HasKey("Free_Upgrade_wReward2"));
    EXPECT_TRUE(Custom("RW_Boss_Upgrade").empty());
    EXPECT_TRUE(Active(UpgradePath(2, "VideoFace")));
    EXPECT_TRUE(Interactable(2));
}

// Going from level 19 to 20 takes the last price that can be paid, 12000. The checks follow
// without a frame between, so the purchase and the new look must be complete when UpgradeButton
// returns.
TEST_F(UpgradeControllerTest, LastStepShowsTheMaximumAndBuysNoFurther) {
    SaveStore::SetInt("upgrade1_level", 19);
    LoadLevelTwo(20000);
    upgrades().UpgradeButton(1);
    EXPECT_EQ(SaveStore::GetInt("GoldCounter"), 20000 - 12000);
    EXPECT_EQ(Price(1), "MAX");
    EXPECT_EQ(Level(1), "20");
    EXPECT_FALSE(Interactable(1));
    EXPECT_TRUE(Active(UpgradePath(1, "GrayFilter")));
    EXPECT_EQ(Get(UpgradePath(1)).GetComponent<Image>()->sprite, "upgrade_max");

    upgrades().UpgradeButton(1);  // not through the locked button
    EXPECT_EQ(SaveStore::GetInt("upgrade1_level"), 20);
    EXPECT_EQ(SaveStore::GetInt("GoldCounter"), 8000);
}

// A stored 0 is priced like level 1, at 50, and a stored 57 is treated as level 20. Without these
// bounds the price index, level - 1, would be -1 or 56 in a list of 20.
TEST_F(UpgradeControllerTest, UnexpectedStoredLevelsReadInsideThePriceList) {
    SaveStore::SetInt("upgrade0_level", 0);
    SaveStore::SetInt("upgrade2_level", 57);
    LoadLevelTwo(100);
    EXPECT_EQ(Price(0), "50");
    EXPECT_EQ(Price(2), "MAX");
    EXPECT_EQ(Level(2), "20");
    // At the maximum the press must take nothing, although the 100 gold would pay for a first
    // step.
    upgrades().UpgradeButton(2);
    EXPECT_EQ(SaveStore::GetInt("GoldCounter"), 100);
}

// ---- remote price lists

std::string List(int first, int count, const char* bad = nullptr) {
    // Joins rising prices with stars: first 100 and count 3 give "100*101*102". A bad element
    // replaces the sixth one, so it appears only in lists of six or more.
    std::string s;
    for (int k = 0; k < count; ++k) {
        if (k) s += "*";
        s += bad && k == 5 ? bad : std::to_string(first + k);
    }
    return s;
}

// Three raw lists and what reading them must give. An empty reason together with a refusal means
// that the lists were not taken as meant for use, as with an empty string or a single number.
struct CostCase {
    const char* what;
    std::string manpower, earn, boss;
    bool replaced;
    const char* why = "";  // the reason given when lists meant to be used are refused
};

void PrintTo(const CostCase& c, std::ostream* os) {
    *os << c.what;
}

// Needs no scene, because ReadRemoteCosts is static and works only on its arguments.
class RemoteCosts : public ::testing::TestWithParam<CostCase> {};

TEST_P(RemoteCosts, ReplaceAllThreeListsOrNone) {
    const CostCase& c = GetParam();
    // All three start as the built-in prices, so a refusal that had already written to one of them
    // would be seen.
    UpgradeController::Costs m = UpgradeController::kBuiltInCosts, e = m, b = m;
    std::string why;
    EXPECT_EQ(UpgradeController::ReadRemoteCosts(c.manpower, c.earn, c.boss, m, e, b, &why),
              c.replaced);
    EXPECT_EQ(why, c.why);
    // One bad list is enough to keep the built-in prices in all three, including those whose own
    // list was good.
    if (!c.replaced) {
        EXPECT_EQ(m, UpgradeController::kBuiltInCosts);
        EXPECT_EQ(e, UpgradeController::kBuiltInCosts);
        EXPECT_EQ(b, UpgradeController::kBuiltInCosts);
        return;
    }
    // Lists count up by one, so element 18 of the list starting at 200 is 218.
    EXPECT_EQ(m[0], 100);
    EXPECT_EQ(e[18], 218);
    EXPECT_EQ(b[18], 318);
    // The maximum level's price is never read from the remote list.
    EXPECT_EQ(m[19], 13000);
    // In the case of twenty prices each, the list does hold a twentieth number, 319 here, and the
    // built-in 13000 must still stand.
    EXPECT_EQ(b[19], 13000);
}

// Nineteen prices are enough, one for each step from level 1 to 20. What follows the nineteenth
// may be negative without harm, yet it must still be a whole number: the trailing stars leave
// empty elements and the list is refused.
INSTANTIATE_TEST_SUITE_P(
    Lists, RemoteCosts,
    ::testing::Values(
        CostCase{"nineteen_each", List(100, 19), List(200, 19), List(300, 19), true},
        CostCase{"twenty_each", List(100, 20), List(200, 20), List(300, 20), true},
        CostCase{"manpower_single_number", "100", List(200, 19), List(300, 19), false},
        CostCase{"manpower_empty", "", List(200, 19), List(300, 19), false},
        CostCase{"earn_too_short", List(100, 19), List(200, 18), List(300, 19), false,
                 "Earn_Upgrade_Prices has 18 prices, needs 19"},
        CostCase{"boss_not_integer", List(100, 19), List(200, 19), List(300, 19, "3.5"), false,
                 "Boss_Upgrade_Prices is not whole numbers separated by \"*\""},
        CostCase{"manpower_word", List(100, 19, "free"), List(200, 19), List(300, 19), false,
                 "Manpower_Upgrade_Prices is not whole numbers separated by \"*\""},
        CostCase{"empty_element", List(100, 19) + "**", List(200, 19), List(300, 19), false,
                 "Manpower_Upgrade_Prices is not whole numbers separated by \"*\""},
        CostCase{"earn_negative_price", List(100, 19), List(200, 19, "-5"), List(300, 19), false,
                 "Earn_Upgrade_Prices has a negative price"},
        CostCase{"negative_past_the_nineteenth_is_unread", List(100, 19) + "*-5", List(200, 19),
                 List(300, 19), true}));

TEST_F(UpgradeControllerTest, RemoteListsPriceTheButtons) {
    // The lists are passed as JSON strings. The manpower list has twenty prices and the others
    // nineteen, and both lengths are accepted.
    LoadLevelTwo(100, "\"manPowerCostArray\": \"" + List(70, 20) + "\", \"earnCostArray\": \"" +
                          List(80, 19) + "\", \"bossCostArray\": \"" + List(90, 19) + "\"");
    EXPECT_EQ(Price(0), "70");
    EXPECT_EQ(Price(1), "80");
    EXPECT_EQ(Price(2), "90");
    SaveStore::SetInt("upgrade2_level", 19);
    SaveStore::SetInt("GoldCounter", 1000);
    // Level and gold were written straight to the store, so this call is what makes the buttons
    // read them. Level 19 uses element 18 of the list: 90 + 18 = 108.
    upgrades().SetActiveUpgrades(0, false);
    EXPECT_EQ(Price(2), "108");  // element 18
}

}  // namespace
}  // namespace hl::test
