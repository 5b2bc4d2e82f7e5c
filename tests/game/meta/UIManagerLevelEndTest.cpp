// The level end: claim panel and needle, collect and claim, the special offer's progress bar
// and offer, the interstitial and rate requests.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "UIManagerScene.h"
#include "game/flow/GameManager.h"
#include "platform/services/LocalAds.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace hl::test {
namespace {

TEST(ClaimMultiplier, NeedleAngleTable) {
    const struct {
        float z;
        float multiplier;
    } cases[] = {{355, 3},    {353, 2.5f}, {7, 3},       {32, 2},       {180, 1.5f},
                 {0, 3},      {353.5f, 3}, {7.5f, 2.5f}, {19.5f, 2.5f}, {20, 2},
                 {340.5f, 2}, {341, 2.5f}, {328, 1.5f},  {328.5f, 2},   {32.5f, 1.5f}};
    for (const auto& c : cases)
        EXPECT_EQ(UIManager::MultiplierForAngle(c.z), c.multiplier) << "angle " << c.z;
}

// Halves go to the even neighbour: 2.5 x 101 = 252.5 gives 252, while 2.5 x 11 = 27.5 gives 28.
// Ordinary rounding up would pass the second case and fail the first. The last case holds the
// product at the largest int instead of letting it overflow.
TEST(ClaimMultiplier, AmountRoundsHalvesToEvenAndLabelsHaveNoTrailingZeros) {
    const struct {
        float multiplier;
        int earn;
        int amount;
        const char* label;
    } cases[] = {{2.5f, 101, 252, "2.5"},
                 {1.5f, 101, 152, "1.5"},
                 {2.5f, 11, 28, "2.5"},
                 {2.5f, 13, 32, "2.5"},
                 {3, 53, 159, "3"},
                 {2, 0, 0, "2"},
                 {3, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), "3"}};
    for (const auto& c : cases) {
        EXPECT_EQ(UIManager::ClaimAmount(c.multiplier, c.earn), c.amount)
            << c.multiplier << " x " << c.earn;
        EXPECT_EQ(UIManager::FormatMultiplier(c.multiplier), c.label);
    }
}

class LevelEnd : public UIManagerScene {
  protected:
    Button* ButtonAt(std::string_view path) {
        GameObject* go = Get(path);
        return go ? go->GetComponent<Button>() : nullptr;
    }
    // A missing object gives -1, a value outside the 0 to 1 range of a fill, so it can't be
    // mistaken for an empty bar.
    float Fill(int item) {
        GameObject* go = Get("Canvas/Success/Item" + std::to_string(item) + "/Frame/Fill");
        return go ? go->GetComponent<Image>()->fillAmount : -1;
    }
    // Names come back in the order they were sent, with repeats kept, so a test can check how
    // often a video was asked for as well as which one. An event without a name shows up as an
    // empty string.
    std::vector<std::string> CustomNames() const {
        std::vector<std::string> out;
        for (const Json& e : Analytics("custom")) out.push_back(e.value("name", ""));
        return out;
    }
};

TEST_F(LevelEnd, PanelsOpenTwoSecondsAfterAWinWithTheNeedleSwingingAndTheCollectGrowingIn) {
    StoreProgress(1, 0);  // level number 2: pays 10 x 2 + 1
    LoadGame();
    // The panels are due 2 s after the win. Stopping at 1.9 s checks that the game panel is still
    // up, and the next 0.1 s brings the switch.
    EndLevel(true, 1.9f);
    EXPECT_TRUE(Active("Confetti"));
    EXPECT_TRUE(Active("Canvas/Game"));
    EXPECT_FALSE(Active("Canvas/Claim"));
    RunSeconds(0.1f);
    EXPECT_FALSE(Active("Canvas/Game"));
    EXPECT_TRUE(Active("Canvas/Claim"));
    EXPECT_TRUE(Active("Canvas/Success"));
    EXPECT_FALSE(Active("Canvas/Fail"));
    EXPECT_EQ(TextAt("Canvas/Claim/CollectButton/Label"), "21");
    EXPECT_TRUE(Active("Canvas/Claim/CollectButton"));
    // The button is already active but has no size: growth waits for getButtonDelay, so checking
    // only the active flag would miss the delay.
    EXPECT_EQ(ScaleAt("Canvas/Claim/CollectButton"), 0.0f);

    // The needle starts upright (x3) and swings out; the labels follow it every frame.
    std::vector<std::string> flags;
    // 24 frames are 0.4 s, the time the needle takes from 0 to 45 degrees. Each zone is crossed
    // once on the way out, so keeping only changed labels leaves exactly four entries. A longer
    // loop would see the needle come back and repeat them.
    for (int i = 0; i < 24; ++i) {
        const std::string flag = TextAt("Canvas/Claim/ClaimButton/Flag");
        if (flags.empty() || flags.back() != flag) flags.push_back(flag);
        // Amount and multiplier are read in the same frame, before the next Step moves the needle,
        // so a label lagging a frame behind would fail here at a zone edge.
        EXPECT_EQ(TextAt("Canvas/Claim/ClaimButton/Amount"),
                  std::to_string(UIManager::ClaimAmount(ui().collectedGetMultiplier(), 21)));
        Step();
    }
    EXPECT_EQ(flags, (std::vector<std::string>{"x3", "x2.5", "x2", "x1.5"}));
    // Delay 0.5 s, then 0.5 s of growth.
    EXPECT_LT(ScaleAt("Canvas/Claim/CollectButton"), 1.0f);
    // The 0.4 s of the loop and this 0.6 s together make the full second of delay and growth.
    RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(ScaleAt("Canvas/Claim/CollectButton"), 1.0f);
}

TEST_F(LevelEnd, CollectPaysTheLevelOnceAndReloads) {
    StoreProgress(1, 5);
    LoadGame();
    EndLevel(false, 3.5f);  // a loss pays 3 x 2 + 1
    EXPECT_TRUE(Active("Canvas/Fail"));
    EXPECT_TRUE(Active("ConfettiFail"));
    EXPECT_FALSE(Active("Canvas/Success/Item0"));
    EXPECT_FALSE(Active("Canvas/Success/Item1"));
    // The second call must add nothing, and neither may ResetGame after it: 5 + 7 is 12, not 19 or
    // more.
    ui().GetLevelEndEarn();
    ui().GetLevelEndEarn();
    ui().ResetGame();
    EXPECT_EQ(store->GetInt("GoldCounter", 0), 5 + 7);
    EXPECT_EQ(TextAt("Canvas/Gold"), "12");
    // The reload is looked for after one more frame, while the gold is already stored before it.
    Step();
    EXPECT_TRUE(reloaded);
    EXPECT_TRUE(Analytics("transaction").empty());
}

TEST_F(LevelEnd, AHugeRemoteEarningStopsTheGoldAtTheLargestAmountInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    StoreProgress(1, kMax - 5);
    // The earning for level number 2 would be 2147483647 x 2 + 1, beyond an int, so it must stop
    // at the maximum. Adding that to a balance of kMax - 5 must stop there a second time.
    LoadGame(R"("successEarnValue": 2147483647)");
    EndLevel(true, 1.9f);
    RunSeconds(0.1f);
    EXPECT_EQ(TextAt("Canvas/Claim/CollectButton/Label"), std::to_string(kMax));
    ui().GetLevelEndEarn();
    EXPECT_EQ(store->GetInt("GoldCounter", 0), kMax);
}

TEST_F(LevelEnd, ANegativeRemoteEarningPaysNothing) {
    StoreProgress(1, 40);
    // The smallest int times 2 also leaves the int range. The result has to count as zero, neither
    // lowering the 40 nor wrapping into a gain.
    LoadGame(R"("failEarnValue": -2147483648)");
    EndLevel(false, 3.5f);
    ui().GetLevelEndEarn();
    EXPECT_EQ(store->GetInt("GoldCounter", 0), 40);
}

// One level end and the bar it should show. activeLevel is the stored counter, which starts at 0;
// from and to are the shares before and after this level. With five levels to a run, counter 2 is
// the third level and goes from 40 to 60.
struct ProgressCase {
    const char* what;
    int activeLevel;
    int item;      // -1: none shown
    int from, to;  // per cent
    bool offer;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << c.what;
}

class Progress : public LevelEnd, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, OneItemFillsAPerCentEveryFiftiethOfASecond) {
    const ProgressCase& c = GetParam();
    StoreProgress(c.activeLevel, 0);
    LoadGame();
    EndLevel(true, 2.05f);
    ASSERT_TRUE(Active("Canvas/Claim"));
    // The order lists seven items and each lasts five levels, so counters 0 to 34 have one.
    // Counter 35 gives index 7, past the end: no item may show and no weapon may be unlocked.
    if (c.item < 0) {
        RunSeconds(3);
        EXPECT_FALSE(Active("Canvas/Success/Item0"));
        EXPECT_FALSE(Active("Canvas/Success/Item1"));
        EXPECT_EQ(store->GetString("WeaponItem_3", "absent"), "absent");
        return;
    }
    const std::string item = "Canvas/Success/Item" + std::to_string(c.item);
    EXPECT_TRUE(Active(item));
    EXPECT_FALSE(Active("Canvas/Success/Item" + std::to_string(1 - c.item)));
    EXPECT_LT(ScaleAt(item), 1.0f);
    RunSeconds(0.25f);  // grown in 0.35 s, then the fill
    std::vector<std::string> seen;
    // Two seconds leave room for the 20 steps and, after a full bar, for the offer to open and
    // grow. Sampling every frame catches each label, so a skipped or repeated per cent shows up in
    // the list.
    for (int frame = 0; frame < 60 * 2; ++frame) {
        Step();
        const std::string t = TextAt(item + "/Percent");
        if (t != "" && (seen.empty() || seen.back() != t)) seen.push_back(t);
    }
    std::vector<std::string> expected;
    // The first label is one above the starting share: from 80 to 100 gives %81 up to %100, twenty
    // labels.
    for (int p = c.from + 1; p <= c.to; ++p) expected.push_back("%" + std::to_string(p));
    EXPECT_EQ(seen, expected);
    EXPECT_FLOAT_EQ(Fill(c.item), c.to / 100.0f);
    // The two progress items stand for weapons 3 and 4, so item 1 unlocks WeaponItem_4. Before the
    // bar is full the key must stay unwritten.
    const std::string weapon = "WeaponItem_" + std::to_string(c.item + 3);
    EXPECT_EQ(store->GetString(weapon, "absent"), c.offer ? "Unlocked" : "absent");
    EXPECT_EQ(Active("Canvas/Offer"), c.offer);
    if (c.offer) {
        EXPECT_EQ(Get("Canvas/Offer/Picture")->GetComponent<Image>()->sprite,
                  "weapon" + std::to_string(c.item + 3));
        EXPECT_FLOAT_EQ(ScaleAt("Canvas/Offer"), 1.0f);
    }
}

// The order is 1*0*1*...: the first run of five levels offers item 1, the second item 0.
INSTANTIATE_TEST_SUITE_P(
    Runs, Progress,
    ::testing::Values(ProgressCase{"last_level_of_the_first_run", 4, 1, 80, 100, true},
                      ProgressCase{"middle_of_the_first_run", 2, 1, 40, 60, false},
                      ProgressCase{"first_level_of_the_second_run", 5, 0, 0, 20, false},
                      ProgressCase{"beyond_the_seventh_run", 35, -1, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(LevelEnd, TheOfferStartsAfterTheBarIsFullAndNeverTakesAnOwnedWeaponAway) {
    StoreProgress(4, 0);
    // Stored before the scene loads, so the weapon is already owned when the bar fills. The offer
    // still opens, but writing "Unlocked" over this value would take the weapon away.
    SaveStore::SetString("WeaponItem_4", "Obtained");
    LoadGame();
    // The time adds up as 2 s to the panels, 0.35 s for the item to grow, 20 per cents at 0.05 s
    // and 0.05 s of slack: 3.4 s. That lands inside the offer's wait, where it is active with
    // scale 0.
    EndLevel(true, 2 + 0.35f + 20 * 0.05f + 0.05f);
    EXPECT_TRUE(Active("Canvas/Offer"));
    EXPECT_EQ(ScaleAt("Canvas/Offer"), 0.0f);  // waits 0.3 s before growing
    RunSeconds(0.9f);
    EXPECT_FLOAT_EQ(ScaleAt("Canvas/Offer"), 1.0f);
    EXPECT_EQ(store->GetString("WeaponItem_4", ""), "Obtained");
}

TEST_F(LevelEnd, ARateThatDoesNotDivideAHundredEndsOnItsShare) {
    // A third of 100 is no whole number, so adding 33 three times would stop at 99. The last level
    // of the run has to reach 100 exactly, or the offer would not open.
    StoreProgress(2, 0);  // the last of a run of three
    LoadGame("\"progressionRate\": 3");
    // 40 steps of 0.05 s cover the roughly 34 per cents of a third, with some to spare.
    EndLevel(true, 2 + 0.35f + 40 * 0.05f);
    EXPECT_EQ(TextAt("Canvas/Success/Item1/Percent"), "%100");
    EXPECT_FLOAT_EQ(Fill(1), 1.0f);
    EXPECT_TRUE(Active("Canvas/Offer"));
}

TEST_F(LevelEnd, RateRequestFromTheLevelBeforeTheInterstitialStartLevel) {
    for (int activeLevel : {0, 1}) {
        // The old scene goes before the next is loaded, and the key is deleted because
        // StoreProgress leaves it alone; a value from one round would otherwise decide the next.
        scene.Clear();
        StoreProgress(activeLevel, 0);
        SaveStore::DeleteKey("isRateShow");
        LoadGame();
        EndLevel(false, 3.5f);
        // interstitialStartLevel is 3. Counter 1 is level number 2, the one just before it, and
        // asks for a rating; counter 0 is level number 1 and doesn't.
        EXPECT_EQ(store->GetInt("isRateShow", 0), activeLevel == 1 ? 1 : 0)
            << "activeLevel " << activeLevel;
    }
}

TEST_F(LevelEnd, InterstitialWhenThePanelsShowOrAtTheEndByTheRemoteSwitch) {
    for (bool before : {true, false}) {
        scene.Clear();
        StoreProgress(4, 0);
        LoadGame(std::string("\"interstitialBeforeLevelCompleted\": ") +
                 (before ? "true" : "false"));
        RunSeconds(1);  // the ads service starts
        // 100 lies above both intervals in the scene's config, 60 and 30, so time since the last
        // ad can't hold the interstitial back.
        GameManager::LevelPlayTimer = 100;
        const auto shown = [&] {
            int n = 0;
            for (const std::string& s : AdSteps()) n += s == "interstitial/shown";
            return n;
        };
        // Steps are counted from here, so an interstitial from the previous round of the loop
        // doesn't count in this one.
        const int already = shown();
        // At 2.2 s the panels are up but the level end is still running, which separates the two
        // settings. A second later both must have shown one ad, not two.
        EndLevel(false, 2.2f);
        EXPECT_EQ(shown() - already, before ? 1 : 0) << "before " << before;
        RunSeconds(1);
        EXPECT_EQ(shown() - already, 1) << "before " << before;
    }
}

TEST_F(LevelEnd, AGrantedClaimCountsTheGoldUpAndPaysTheMultipliedAmountOnly) {
    StoreProgress(4, 100);  // pays 10 x 5 + 1 = 51
    // In test mode the reward is granted within the call, so the checks after DynamicClaimButton
    // need no frames in between.
    LoadGame("", "\"testMode\": true");
    EndLevel(true, 2.05f);
    ASSERT_EQ(ui().finishEarnValue(), 51);
    ASSERT_EQ(ui().collectedGetMultiplier(), 3.0f);  // upright needle
    ui().DynamicClaimButton();
    EXPECT_FALSE(ButtonAt("Canvas/Claim/ClaimButton")->interactable);
    EXPECT_FALSE(ButtonAt("Canvas/Claim/CollectButton")->interactable);
    // The needle must stand still once claimed, or the multiplier could change while the reward is
    // being paid.
    EXPECT_FALSE(Get("Canvas/Claim/Needle")->GetComponent<AnimationPlayer>()->enabled());
    EXPECT_EQ(CustomNames(), (std::vector<std::string>{"RW_ClaimX3"}));
    const std::vector<Json> tx = Analytics("transaction");
    ASSERT_EQ(tx.size(), 1u);
    EXPECT_EQ(tx[0].value("type", ""), "money");
    EXPECT_EQ(tx[0].value("level", 0), 5);
    // 51 x 3 = 153, and 100 + 153 = 253 is reported as the final balance before the stored gold
    // has changed.
    EXPECT_EQ(tx[0].value("amount", 0), 153);
    EXPECT_EQ(tx[0].value("final", 0), 253);
    EXPECT_EQ(tx[0].value("source", ""), "claim_x3_reward");

    RunSeconds(1);
    // Only the label counts up. The store keeps 100 until the count is done, about 2 s after the
    // claim, and the reload waits for it too.
    const int midway = std::stoi(TextAt("Canvas/Gold"));
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 253);
    EXPECT_EQ(store->GetInt("GoldCounter", 0), 100);
    EXPECT_FALSE(reloaded);
    // Had this call paid, the balance would end at 304 instead of 253.
    ui().GetLevelEndEarn();  // too late: the level is already paid
    RunSeconds(1.1f);
    EXPECT_EQ(store->GetInt("GoldCounter", 0), 253);
    EXPECT_TRUE(reloaded);
}

TEST_F(LevelEnd, ASkippedClaimVideoGivesTheButtonsBackAtTheSameMultiplier) {
    StoreProgress(4, 100);
    LoadGame();
    ads().SetOutcome(AdOutcome::Skip);
    EndLevel(true, 2.4f);  // the needle is out at 0.4 s: x1.5
    ASSERT_EQ(ui().collectedGetMultiplier(), 1.5f);
    ui().DynamicClaimButton();
    EXPECT_FALSE(ButtonAt("Canvas/Claim/ClaimButton")->interactable);
    // Waits up to 5 s for the skipped video to end, and leaves as soon as the button is back.
    for (int i = 0; i < 60 * 5 && !ButtonAt("Canvas/Claim/ClaimButton")->interactable; ++i) Step();
    EXPECT_TRUE(ButtonAt("Canvas/Claim/ClaimButton")->interactable);
    EXPECT_TRUE(ButtonAt("Canvas/Claim/CollectButton")->interactable);
    EXPECT_FALSE(Get("Canvas/Claim/Needle")->GetComponent<AnimationPlayer>()->enabled());
    RunSeconds(1);
    EXPECT_EQ(ui().collectedGetMultiplier(), 1.5f);
    EXPECT_EQ(store->GetInt("GoldCounter", 0), 100);
    EXPECT_TRUE(Analytics("transaction").empty());
    ui().DynamicClaimButton();
    // The name is sent when the video is asked for, so the skipped try counts too. The second
    // press shows that the button works again, with the multiplier unchanged.
    EXPECT_EQ(CustomNames(), (std::vector<std::string>{"RW_ClaimX1.5", "RW_ClaimX1.5"}));
}

TEST_F(LevelEnd, WithNoVideoTheClaimStaysLockedAndTheCollectStillPays) {
    StoreProgress(4, 100);
    LoadGame();
    ads().SetOutcome(AdOutcome::None);
    EndLevel(true, 2.05f);
    ui().DynamicClaimButton();
    RunSeconds(2);
    EXPECT_FALSE(ButtonAt("Canvas/Claim/ClaimButton")->interactable);
    EXPECT_EQ(CustomNames(), (std::vector<std::string>{"RW_ClaimX3"}));
    // Having no video must not block the plain collect: 100 + 51 = 151, without the multiplier.
    ui().GetLevelEndEarn();
    EXPECT_EQ(store->GetInt("GoldCounter", 0), 151);
    Step();
    EXPECT_TRUE(reloaded);
}

TEST_F(LevelEnd, TakingTheOfferSelectsTheWeaponAndTheConfirmCloses) {
    StoreProgress(4, 0);
    LoadGame("", "\"testMode\": true");
    EndLevel(true, 5);
    ASSERT_TRUE(Active("Canvas/Offer"));
    ui().GetSpecialOfferCarFromLevelEnd();
    EXPECT_EQ(store->GetString("WeaponItem_4", ""), "Selected");
    // Only one weapon may be selected, so the one selected before drops back to owned.
    EXPECT_EQ(store->GetString("WeaponItem_0", ""), "Obtained");
    EXPECT_EQ(CustomNames(), (std::vector<std::string>{"RW_SpecialOffer"}));
    EXPECT_FALSE(Active("Canvas/Offer/Take"));
    EXPECT_FALSE(Active("Canvas/Offer/NoThanks"));
    EXPECT_TRUE(Active("Canvas/Offer/Ok"));
    // The win has already switched the confetti on. Turning it off here lets the last check prove
    // that the confirm starts it again.
    Get("Confetti")->SetActive(false);
    ui().GetSpecialOfferOkButton();
    EXPECT_FALSE(Active("Canvas/Offer"));
    EXPECT_TRUE(Active("Confetti"));
}

TEST_F(LevelEnd, DecliningShrinksTheOfferAndASkippedOfferVideoLeavesTheChoice) {
    StoreProgress(4, 0);
    LoadGame();
    ads().SetOutcome(AdOutcome::Skip);
    EndLevel(true, 5);
    ASSERT_TRUE(Active("Canvas/Offer"));
    ui().GetSpecialOfferCarFromLevelEnd();
    EXPECT_FALSE(ButtonAt("Canvas/Offer/Take")->interactable);
    for (int i = 0; i < 60 * 5 && !ButtonAt("Canvas/Offer/Take")->interactable; ++i) Step();
    EXPECT_TRUE(ButtonAt("Canvas/Offer/Take")->interactable);
    EXPECT_TRUE(ButtonAt("Canvas/Offer/NoThanks")->interactable);
    EXPECT_EQ(store->GetString("WeaponItem_4", ""), "Unlocked");
    // Unlike the claim, the offer leaves no event after a skipped video.
    EXPECT_TRUE(CustomNames().empty());

    ui().GetSpecialOfferNoThanks();
    EXPECT_FALSE(ButtonAt("Canvas/Offer/Take")->interactable);
    EXPECT_FALSE(ButtonAt("Canvas/Offer/NoThanks")->interactable);
    RunSeconds(0.7f);
    // Declining only shrinks the offer; the object stays active at scale 0, so its active flag
    // doesn't tell whether it is still visible.
    EXPECT_TRUE(Active("Canvas/Offer"));
    EXPECT_NEAR(ScaleAt("Canvas/Offer"), 0.0f, 1e-4f);
    EXPECT_EQ(store->GetString("WeaponItem_4", ""), "Unlocked");
}

}  // namespace
}  // namespace hl::test
