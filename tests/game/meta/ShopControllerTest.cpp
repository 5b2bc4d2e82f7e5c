/*
 * Runs the shop panel end to end: each test writes gold and item statuses to the save store, loads
 * the scene, then drives the shop through cell presses, direct calls or screen touches. Results
 * are read back from the store, from each cell's visible parts, from the crowd and from the logged
 * events. Since the shop takes its state from the store at load, statuses have to be written
 * before the scene is loaded. Rewarded videos and the random unlock take frames to finish, so
 * those tests step the scene before checking the outcome.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ShopScene.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hl::test {
namespace {

class ShopControllerTest : public ShopScene {
  protected:
    // A later level: first-run defaults behind, then these statuses stored.
    void LoadWith(int gold, const std::vector<std::pair<std::string, std::string>>& statuses) {
        // Level counters start at zero, so 1 means the second level; the analytics check further
        // down expects "level" 2 for it.
        SaveStore::SetInt("LevelCounter", 1);
        SaveStore::SetInt("GoldCounter", gold);
        SaveStore::SetString("WeaponItem_0", "Selected");
        SaveStore::SetString("WeaponItem_1", "Obtained");
        SaveStore::SetString("WeaponItem_2", "Obtained");
        SaveStore::SetString("CharacterItem_0", "Selected");
        // Written after the defaults, so a listed key replaces its default. Nothing here deselects
        // weapon 0 or character 0: a caller that stores another "Selected" must also pass item 0
        // as "Obtained" to keep one selection.
        for (auto& [key, value] : statuses) SaveStore::SetString(key, value);
        LoadGame();
    }
    // A key that was not stored reads as "Locked", so a weapon the shop has not written yet
    // compares like a locked one.
    std::string Weapon(int i) {
        return SaveStore::GetString("WeaponItem_" + std::to_string(i), "Locked");
    }
    // The fallback differs from the weapons': a character that is not owned reads "Unlocked",
    // while for a weapon that status means it is offered for a video.
    std::string Character(int i) {
        return SaveStore::GetString("CharacterItem_" + std::to_string(i), "Unlocked");
    }
    // Reads the object's own switch, so a part counts as on even while a panel above it is closed.
    static bool On(const ObjectRef<GameObject>& go) { return go && go->activeSelf(); }
    // Character cells whose highlight is on.
    std::vector<int> Highlighted() {
        std::vector<int> out;
        for (int i = 0; i < 6; ++i)
            if (On(CharacterCell(i).selectBorder)) out.push_back(i);
        return out;
    }
    // Runs the full length of a headless rewarded video and three frames more, so that its outcome
    // has reached the shop before the checks.
    void FinishRewarded() { Step(LocalAds::kHeadlessRewardedFrames + 3); }
    int RewardedRequests() {
        int n = 0;
        // The comparison adds 0 or 1, so other events of the rewarded ad do not count.
        for (const Json& j : Events("ads", "rewarded")) n += j.value("name", "") == "requested";
        return n;
    }
};

// Which parts of a cell show: icon, selection frame, locked background, video background.
struct Face {
    bool icon, border, locked, video;
    // Lets EXPECT_EQ compare all four parts at once, so a part that is wrongly on fails a test
    // just like one that is wrongly off.
    bool operator==(const Face&) const = default;
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same namespace
// as Face. Failures then print the named parts instead of raw bytes.
void PrintTo(const Face& f, std::ostream* os) {
    *os << "{icon " << f.icon << ", border " << f.border << ", locked " << f.locked << ", video "
        << f.video << "}";
}

Face FaceOf(ShopItem& cell) {
    // The shop panel itself is closed: each part's own switch.
    auto on = [](const ObjectRef<GameObject>& go) { return go && go->activeSelf(); };
    // The locked part is true when both the locked background and the locked icon are on. The
    // video part comes from unlockBG, the background a cell shows while its weapon waits for a
    // video.
    return {on(cell.itemIcon), on(cell.selectBorder), on(cell.lockedBG) && on(cell.itemLockedIcon),
            on(cell.unlockBG)};
}

// The four looks a cell can be expected to have. Selected and obtained differ in the frame alone;
// a locked cell hides the item's icon, and one offered for a video keeps it.
constexpr Face kSelected{true, true, false, false};
constexpr Face kObtained{true, false, false, false};
constexpr Face kLocked{false, false, true, false};
constexpr Face kForVideo{true, false, false, true};

TEST_F(ShopControllerTest, FreshInstallShowsTheFirstRunStatuses) {
    // Nothing is stored beforehand, so the statuses seen below are the ones the game writes on its
    // first run.
    LoadGame();
    EXPECT_EQ(FaceOf(WeaponCell(0)), kSelected);
    EXPECT_EQ(FaceOf(WeaponCell(1)), kObtained);
    EXPECT_EQ(FaceOf(WeaponCell(2)), kObtained);
    for (int i = 3; i < 10; ++i) EXPECT_EQ(FaceOf(WeaponCell(i)), kLocked) << "weapon " << i;
    EXPECT_EQ(FaceOf(CharacterCell(0)), kSelected);
    for (int i = 1; i < 6; ++i) EXPECT_EQ(FaceOf(CharacterCell(i)), kLocked) << "character " << i;
    EXPECT_EQ(shop().weaponItems.size(), 10u);
    EXPECT_EQ(shop().characterItems.size(), 6u);
    // The fallback of -1 tells a stored index 0 from a key that was not written at all.
    EXPECT_EQ(SaveStore::GetInt("SelectedWeaponItem", -1), 0);
    EXPECT_EQ(SaveStore::GetInt("SelectedCharacterItem", -1), 0);
    // Both figures come from the scene's remote values: randomUnlockCost 500 and shopRewardMoney
    // 200.
    EXPECT_EQ(shop().unlockRandomCostText->text, "500");
    EXPECT_EQ(shop().addMoneyText->text, "+ 200");
    EXPECT_TRUE(On(shop().randomUnlockButton));
    EXPECT_TRUE(On(shop().addMoneyButton));
}

TEST_F(ShopControllerTest, StoredWeaponReachesTheCrowdAtLoad) {
    // Weapon 0 is moved to "Obtained" because LoadWith stores it as "Selected" first; weapon 3 is
    // then the one selected weapon.
    LoadWith(0, {{"WeaponItem_0", "Obtained"}, {"WeaponItem_3", "Selected"}});
    // No cell was pressed: loading alone has to carry the stored choice to the crowd, to the
    // shop's own field and to the index key.
    EXPECT_EQ(crowd().activeGunIndex, 3);
    EXPECT_EQ(shop().selectedWeaponItem, 3);
    EXPECT_EQ(SaveStore::GetInt("SelectedWeaponItem", -1), 3);
    EXPECT_EQ(FaceOf(WeaponCell(3)), kSelected);
    EXPECT_EQ(FaceOf(WeaponCell(0)), kObtained);
}

TEST_F(ShopControllerTest, PressingAnObtainedWeaponSelectsIt) {
    LoadWith(0, {});
    WeaponCell(1).Press();
    // Selecting moves the old weapon back to "Obtained" in the same call, before a frame runs, so
    // the store holds one selected weapon.
    EXPECT_EQ(Weapon(0), "Obtained");
    EXPECT_EQ(Weapon(1), "Selected");
    EXPECT_EQ(SaveStore::GetInt("SelectedWeaponItem", -1), 1);
    EXPECT_EQ(crowd().activeGunIndex, 1);
    EXPECT_EQ(FaceOf(WeaponCell(0)), kObtained);
    EXPECT_EQ(FaceOf(WeaponCell(1)), kSelected);
}

TEST_F(ShopControllerTest, SelectionsWithoutACellKeepTheCurrentOnes) {
    LoadWith(0, {});
    // The cells are numbered 0 to 9 for weapons and 0 to 5 for characters, so 10 and 6 are one
    // past the end and -1 is one before the start.
    shop().ChangeSelectedWeapon(10);
    shop().ChangeSelectedWeapon(-1);
    shop().ChangeSelectedCharacter(6);
    EXPECT_EQ(Weapon(0), "Selected");
    // A selection that went ahead would store a status under the new index, so the missing key
    // shows that the call stopped before writing.
    EXPECT_FALSE(SaveStore::HasKey("WeaponItem_10"));
    EXPECT_EQ(Character(0), "Selected");
    EXPECT_FALSE(SaveStore::HasKey("CharacterItem_6"));
}

TEST_F(ShopControllerTest, SelectedAndLockedWeaponsIgnorePresses) {
    LoadWith(0, {});
    WeaponCell(0).Press();
    // Weapon 6 has no entry in LoadWith, so it is locked; a press must neither select it nor ask
    // for a video.
    WeaponCell(6).Press();
    Step(2);
    EXPECT_EQ(Weapon(0), "Selected");
    EXPECT_EQ(Weapon(6), "Locked");
    EXPECT_EQ(RewardedRequests(), 0);
    EXPECT_TRUE(Custom("RW_Shop_success").empty());
}

// One video outcome with the state it must leave behind. The callback value is the number the shop
// logs: 1 when the reward was granted, 0 when it was not.
struct VideoCase {
    const char* what;
    AdOutcome outcome;
    const char* status;  // of weapon 4 afterwards
    int callback;
};

void PrintTo(const VideoCase& c, std::ostream* os) {
    *os << c.what;
}

// Adds the parameter to the shop fixture, so the same test body runs once for each outcome listed
// below.
class WeaponVideos : public ShopControllerTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(WeaponVideos, OnlyAGrantedVideoSelectsAnUnlockedWeapon) {
    const VideoCase& c = GetParam();
    // Set before the press, since the press is what requests the video.
    ads().SetOutcome(c.outcome);
    LoadWith(0, {{"WeaponItem_4", "Unlocked"}});
    EXPECT_EQ(FaceOf(WeaponCell(4)), kForVideo);
    WeaponCell(4).Press();
    // The request is logged by the press itself; the outcome needs the frames that follow.
    EXPECT_EQ(RewardedRequests(), 1);
    FinishRewarded();
    EXPECT_EQ(Weapon(4), c.status);
    // A granted video selects weapon 4 and so turns weapon 0 to "Obtained". After a skip both keep
    // their status and the crowd keeps gun 0.
    EXPECT_EQ(Weapon(0), c.callback == 1 ? "Obtained" : "Selected");
    EXPECT_EQ(crowd().activeGunIndex, c.callback == 1 ? 4 : 0);
    const auto events = Custom("RW_Shop_success");
    // One event is expected for either outcome, the skipped video included, despite the "success"
    // in its name.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["level"], 2);
    // Compared as a whole object, so an extra parameter fails as well as a wrong one.
    EXPECT_EQ(events[0]["params"], Json({{"Gun_ID", 4}}));
    bool logged = false;
    for (const Json& j : Events("log"))
        logged |= j.value("message", "") == "Weaponcallback : " + std::to_string(c.callback);
    EXPECT_TRUE(logged);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, WeaponVideos,
                         ::testing::Values(VideoCase{"finished", AdOutcome::Finish, "Selected", 1},
                                           VideoCase{"skipped", AdOutcome::Skip, "Unlocked", 0}));

TEST_F(ShopControllerTest, TabsSwitchPanelsAndPlayTheirClips) {
    LoadWith(0, {});
    Get("Canvas/Shop/PanelShop").SetActive(true);
    auto clip = [](const ObjectRef<AnimationPlayer>& p) { return p->clip; };
    EXPECT_TRUE(On(shop().weaponPanel));
    EXPECT_FALSE(On(shop().characterPanel));
    shop().SelectTopPanel(1);
    EXPECT_FALSE(On(shop().weaponPanel));
    EXPECT_TRUE(On(shop().characterPanel));
    // The tab being left plays its Down clip and the one being opened its Up clip; the reopening
    // below expects the reverse.
    EXPECT_EQ(clip(shop().weaponTopButton), "weaponButtonDown");
    EXPECT_EQ(clip(shop().characterTopButton), "characterButtonUp");
    Step(20);
    // After 20 frames, a third of a second, the left tab has visibly shrunk.
    EXPECT_LT(shop().weaponTopButton->transform()->localScale().x, 0.95f);
    shop().SelectTopPanel(1);  // already open: no replay
    // The first clip has ended by now, so a clip still playing here would mean the repeated call
    // had started it again.
    EXPECT_FALSE(shop().weaponTopButton->isPlaying);
    // Opening the shop goes back to the weapons tab, whichever tab was open before.
    shop().OpenShopPanel();
    EXPECT_TRUE(On(shop().weaponPanel));
    EXPECT_FALSE(On(shop().characterPanel));
    EXPECT_EQ(clip(shop().weaponTopButton), "weaponButtonUp");
    EXPECT_EQ(clip(shop().characterTopButton), "characterButtonDown");
}

TEST_F(ShopControllerTest, TouchesInsideTheShopReachTheirCellsAndOnlyBackCloses) {
    LoadWith(0, {{"CharacterItem_2", "Obtained"}});
    Get("Canvas/PanelMain").SetActive(false);
    Get("Canvas/Shop/PanelShop").SetActive(true);
    EventSystem& events = scene.System<EventSystem>();
    // Sends a real press and release through the event system at the centre of the object's screen
    // rectangle. Unlike calling Press() on a cell, this also checks that nothing lying in front
    // takes the touch.
    auto touch = [&](std::string_view path) {
        const Vector2 at =
            Get(path).GetComponent<RectTransform>()->ScreenRectOn(events.screenSize()).center();
        events.PointerDown(at);
        events.PointerUp(at);
        Step(1);
    };
    const std::string backdrop = "Canvas/Shop/PanelShop/Backdrop";
    touch(backdrop + "/WeaponPanel/Item1");
    EXPECT_EQ(Weapon(1), "Selected");
    touch(backdrop + "/TabCharacters");
    EXPECT_TRUE(On(shop().characterPanel));
    touch(backdrop + "/CharacterPanel/Item2");
    EXPECT_EQ(Character(2), "Selected");
    // The shop's root object has a button that calls the settings handler in this scene. A touch
    // on the backdrop must stop there, so the settings panel stays hidden.
    touch(backdrop);
    EXPECT_FALSE(Active("Canvas/Settings")) << "a touch in the shop went on to its close relay";
    touch("Canvas/Shop/PanelShop/ButtonBack");
    // The back button does close the shop, which shows here as the settings panel turning on.
    EXPECT_TRUE(Active("Canvas/Settings"));
}

TEST_F(ShopControllerTest, AddMoneyVideoPaysEachTimeItIsGranted) {
    LoadWith(50, {});
    shop().RewardMoneyRequest();
    FinishRewarded();
    shop().RewardMoneyRequest();
    FinishRewarded();
    // 50 to start with and two granted videos of 200 each make 450. The skipped third video
    // further down must leave that sum alone.
    EXPECT_EQ(SaveStore::GetInt("GoldCounter"), 450);
    EXPECT_EQ(TextAt("Canvas/Gold"), "450");
    EXPECT_TRUE(On(shop().addMoneyButton));
    ads().SetOutcome(AdOutcome::Skip);
    shop().RewardMoneyRequest();
    FinishRewarded();
    EXPECT_EQ(SaveStore::GetInt("GoldCounter"), 450);
}

TEST_F(ShopControllerTest, OwnedCharacterCellSelectsAndRebuildsTheCrowd) {
    LoadWith(0, {{"CharacterItem_2", "Obtained"}});
    const int members = crowd().characterCount;
    // Without this guard an empty crowd before and after the change would pass the last check.
    ASSERT_GT(members, 0);
    // Its stored status is not "Obtained", so the press must change nothing.
    CharacterCell(3).Press();  // not owned
    EXPECT_EQ(Character(3), "Unlocked");
    CharacterCell(2).Press();
    EXPECT_EQ(Character(0), "Obtained");
    EXPECT_EQ(Character(2), "Selected");
    EXPECT_EQ(SaveStore::GetInt("SelectedCharacterItem", -1), 2);
    EXPECT_EQ(FaceOf(CharacterCell(2)), kSelected);
    EXPECT_EQ(FaceOf(CharacterCell(0)), kObtained);
    // Gives the crowd two frames to settle after the rebuild, so the count covers the new members
    // and no leftovers of the old ones.
    Step(2);
    EXPECT_EQ(crowd().characterCount, members);
}

TEST_F(ShopControllerTest, EveryCharacterOwnedHidesUnlockAndAddMoney) {
    std::vector<std::pair<std::string, std::string>> owned;
    // Starts at 1 because LoadWith already stores character 0 as "Selected", which counts as owned
    // too.
    for (int i = 1; i < 6; ++i)
        owned.emplace_back("CharacterItem_" + std::to_string(i), "Obtained");
    // Far more gold than the price of 500, so the buttons can be hidden only because nothing is
    // left to unlock.
    LoadWith(5000, owned);
    EXPECT_FALSE(On(shop().randomUnlockButton));
    EXPECT_FALSE(On(shop().addMoneyButton));
}

// ---- the random unlock

TEST_F(ShopControllerTest, RandomUnlockBetweenTwoJumpsTenTimesThenPaysAtTheEnd) {
    // Characters 4 and 5 stay as the two candidates, and 600 gold covers the price of 500 with 100
    // left over.
    LoadWith(600, {{"CharacterItem_1", "Obtained"},
                   {"CharacterItem_2", "Obtained"},
                   {"CharacterItem_3", "Obtained"}});
    shop().SelectTopPanel(1);
    shop().UnlockRandom();
    EXPECT_TRUE(shop().isRandomSystemActive);
    EXPECT_FALSE(On(shop().randomUnlockButton));
    EXPECT_FALSE(On(shop().addMoneyButton));

    // Everything else in the shop waits meanwhile.
    shop().SelectTopPanel(0);
    // Weapon 1 is obtained, so this press would select it at any other time; the same goes for
    // character 2.
    WeaponCell(1).Press();
    CharacterCell(2).Press();
    shop().RewardMoneyRequest();
    // A second call during the draw must not start another one or charge again; the final balance
    // of 100 shows a single payment.
    shop().UnlockRandom();
    EXPECT_TRUE(On(shop().characterPanel));
    EXPECT_EQ(Weapon(1), "Obtained");
    EXPECT_EQ(Character(2), "Obtained");

    std::vector<int> jumps;
    int last = -1;
    float elapsed = 0;
    // The limit of 6 seconds ends the loop if the draw hangs; the checks after it then report the
    // failure.
    while (shop().isRandomSystemActive && elapsed < 6) {
        const auto lit = Highlighted();
        if (shop().isRandomSystemActive) {
            // Just one highlight may be lit in each frame. The selected character 0 therefore
            // loses its own for as long as the draw runs.
            ASSERT_EQ(lit.size(), 1u) << "at " << elapsed << " s";
            // A jump is recorded when the highlight moves to another cell, not for each frame it
            // rests there.
            if (lit[0] != last) jumps.push_back(last = lit[0]);
            // The price is not taken at the start: the balance stays at 600 until the draw is
            // over.
            EXPECT_EQ(SaveStore::GetInt("GoldCounter"), 600);
        }
        Step(1);
        elapsed += kFrameTime;
    }
    EXPECT_FALSE(shop().isRandomSystemActive);
    // About 225 frames at 60 per second, with a tolerance of three frames either way.
    EXPECT_NEAR(elapsed, 3.75f, 0.05f);
    ASSERT_EQ(jumps.size(), 10u);
    for (size_t k = 0; k < jumps.size(); ++k) {
        EXPECT_TRUE(jumps[k] == 4 || jumps[k] == 5);
        if (k) {
            // Two jumps in a row may not land on the same cell, so with two candidates the
            // highlight alternates, as in 4, 5, 4, 5.
            EXPECT_NE(jumps[k], jumps[k - 1]);
        }
    }
    // The cell lit last is the prize, so what the player sees and what is stored have to agree.
    const int won = jumps.back(), other = won == 4 ? 5 : 4;
    EXPECT_EQ(Character(won), "Selected");
    EXPECT_EQ(Character(other), "Unlocked");
    EXPECT_EQ(Character(0), "Obtained");
    EXPECT_EQ(SaveStore::GetInt("SelectedCharacterItem", -1), won);
    EXPECT_EQ(SaveStore::GetInt("GoldCounter"), 100);
    EXPECT_EQ(Highlighted(), std::vector<int>{won});
    EXPECT_TRUE(On(shop().randomUnlockButton));
    EXPECT_TRUE(On(shop().addMoneyButton));
    EXPECT_EQ(RewardedRequests(), 0);
}

TEST_F(ShopControllerTest, RandomUnlockWithOneCandidateTakesItAtOnce) {
    std::vector<std::pair<std::string, std::string>> owned;
    for (int i = 1; i < 5; ++i)
        owned.emplace_back("CharacterItem_" + std::to_string(i), "Obtained");
    // Character 5 is the one candidate left, and 700 less the price of 500 leaves 200.
    LoadWith(700, owned);
    shop().UnlockRandom();
    // No frame has run since the call: with a single candidate there is no draw to show, and the
    // prize and the payment come at once.
    EXPECT_FALSE(shop().isRandomSystemActive);
    EXPECT_EQ(Character(5), "Selected");
    EXPECT_EQ(SaveStore::GetInt("GoldCounter"), 200);
    // Nothing is left to unlock.
    EXPECT_FALSE(On(shop().randomUnlockButton));
    EXPECT_FALSE(On(shop().addMoneyButton));
}

TEST_F(ShopControllerTest, RandomUnlockWithoutCandidatesChargesNothing) {
    std::vector<std::pair<std::string, std::string>> owned;
    for (int i = 1; i < 6; ++i)
        owned.emplace_back("CharacterItem_" + std::to_string(i), "Obtained");
    LoadWith(700, owned);
    // Called directly, since the button is hidden in this state. The call itself has to find that
    // no candidate is left before it takes any gold.
    shop().UnlockRandom();
    EXPECT_FALSE(shop().isRandomSystemActive);
    EXPECT_EQ(SaveStore::GetInt("GoldCounter"), 700);
    EXPECT_EQ(Character(0), "Selected");
    EXPECT_EQ(Highlighted(), std::vector<int>{0});
}

TEST_F(ShopControllerTest, RandomUnlockNeedsTheWholePrice) {
    // One gold short of the price of 500, the closest balance that must be refused.
    LoadWith(499, {});
    shop().UnlockRandom();
    EXPECT_FALSE(shop().isRandomSystemActive);
    // Too little gold does not hide the button; that happens when no character is left to unlock.
    EXPECT_TRUE(On(shop().randomUnlockButton));
    // Five seconds, longer than a whole draw of 3.75, so a draw that had started anyway would have
    // ended and shown up below.
    Step(300);
    EXPECT_EQ(Character(0), "Selected");
    EXPECT_EQ(SaveStore::GetInt("GoldCounter"), 499);
}

}  // namespace
}  // namespace hl::test
