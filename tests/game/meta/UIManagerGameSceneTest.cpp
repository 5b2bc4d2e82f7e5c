// The game scene's screens: every panel, button and text the user-interface manager drives is
// there and each button calls what it should; a won level ends on the claim panel and its
// collect button pays and reloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "UIManagerScene.h"
#include "game/crowd/CharacterParent.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/meta/ShopItem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Event.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiHitTest.h"

namespace hl::test {
namespace {

// Plays the shipped game scene through its real buttons. Progress lives in the save store and so
// survives Reload, which lets one test follow a player over several levels.
class UIManagerGameScene : public UIManagerScene {
  protected:
    // Starts the level, runs the crowd to the finish and wins it there.
    void PlayToAWin() {
        GameManager::Instance->StartGame();
        Step();
        // At most 3600 frames, a minute of play, so a crowd that gets stuck ends the loop and
        // fails the next check instead of hanging the test.
        for (int i = 0; i < 60 * 60 && CharacterParent::instance->isMoving; ++i) Step();
        ASSERT_FALSE(CharacterParent::instance->isMoving);
        // The crowd also stops when the level is lost, so standing still is not enough to show
        // that it reached the finish.
        ASSERT_FALSE(LevelController::instance->isFail);
        LevelController::instance->LevelSuccess();
    }
    // The button has to be visible together with all its parents, so a test cannot press something
    // that a player could not see.
    void PressButton(std::string_view path) {
        GameObject* go = Get(path);
        ASSERT_TRUE(go && go->activeInHierarchy()) << path;
        go->GetComponent<Button>()->Press();
    }
    // The next level: the game's reload as the host does it.
    void Reload(bool testMode = false) {
        // The game must have asked for the reload first. The flag is then cleared so that the next
        // level has to ask again.
        ASSERT_TRUE(reloaded);
        reloaded = false;
        scene.Clear();
        LoadGameScene(testMode);
    }
    // Each entry joins name and level, for example "started 1", in the order logged, so one
    // comparison covers names, levels and order.
    std::vector<std::string> LevelEvents() const {
        std::vector<std::string> out;
        for (const Json& e : Analytics("level"))
            out.push_back(e.value("name", "") + " " + std::to_string(e.value("level", 0)));
        return out;
    }
    std::vector<std::string> CustomNames() const {
        std::vector<std::string> out;
        for (const Json& e : Analytics("custom")) out.push_back(e.value("name", ""));
        return out;
    }
};

TEST_F(UIManagerGameScene, EveryScreenPartIsSetAndEveryButtonCallsItsMethod) {
    StoreProgress(1, 0);
    LoadGameScene();
    ASSERT_TRUE(UIManager::Instance);
    const UIManager& m = ui();
    // A table of names and results instead of single checks: a failure names the field, and the
    // remaining fields are still tested.
    const std::pair<const char*, bool> refs[] = {
        {"confettiObject", bool(m.confettiObject)},
        {"confettiObjectFail", bool(m.confettiObjectFail)},
        {"panelMain", bool(m.panelMain)},
        {"panelGame", bool(m.panelGame)},
        {"panelSuccess", bool(m.panelSuccess)},
        {"panelFail", bool(m.panelFail)},
        {"panelSettings", bool(m.panelSettings)},
        {"panelDynamicClaim", bool(m.panelDynamicClaim)},
        {"panelSpecialOffer", bool(m.panelSpecialOffer)},
        {"buttonDynamicClaim", bool(m.buttonDynamicClaim)},
        {"buttonLevelEarnGet", bool(m.buttonLevelEarnGet)},
        {"panelShop", bool(m.panelShop)},
        {"dynamicBarIndicators", bool(m.dynamicBarIndicators)},
        {"buttonSpecialOffer", bool(m.buttonSpecialOffer)},
        {"buttonSpecialNoThanks", bool(m.buttonSpecialNoThanks)},
        {"buttonSpecialOk", bool(m.buttonSpecialOk)},
        {"gameScoreText", bool(m.gameScoreText)},
        {"levelEarnButtonText", bool(m.levelEarnButtonText)},
        {"claimButtonText", bool(m.claimButtonText)},
        {"claimButtonFlagText", bool(m.claimButtonFlagText)},
        {"specialOfferImage", bool(m.specialOfferImage)},
        {"buttonSoundOn", bool(m.buttonSoundOn)},
        {"buttonSoundOff", bool(m.buttonSoundOff)},
        {"buttonVibrationOn", bool(m.buttonVibrationOn)},
        {"buttonVibrationOff", bool(m.buttonVibrationOff)},
    };
    for (const auto& [field, set] : refs) EXPECT_TRUE(set) << field;
    ASSERT_EQ(m.progressionItems.size(), 7u);
    for (const auto& item : m.progressionItems) {
        ASSERT_TRUE(item);
        Transform& t = item->transform();
        // The counts are asserted before the children are used. Each item needs an image under its
        // first child and a text on its second.
        ASSERT_GE(t.childCount(), 2u) << item->name;
        ASSERT_GE(t.GetChild(0)->childCount(), 1u) << item->name;
        EXPECT_NE(t.GetChild(0)->GetChild(0)->gameObject()->GetComponent<Image>(), nullptr);
        EXPECT_NE(t.GetChild(1)->gameObject()->GetComponent<Text>(), nullptr);
    }
    EXPECT_NE(m.dynamicBarIndicators->GetComponent<AnimationPlayer>(), nullptr);

    const struct {
        // Points at the manager's own field, so the call is checked on the very object the manager
        // shows and hides.
        const ObjectRef<GameObject>* button;
        const char* method;
    } calls[] = {
        {&m.buttonDynamicClaim, "DynamicClaimButton"},
        {&m.buttonLevelEarnGet, "GetLevelEndEarn"},
        {&m.buttonSpecialOffer, "GetSpecialOfferCarFromLevelEnd"},
        {&m.buttonSpecialNoThanks, "GetSpecialOfferNoThanks"},
        {&m.buttonSpecialOk, "GetSpecialOfferOkButton"},
        {&m.buttonSoundOn, "SoundValue"},
        {&m.buttonSoundOff, "SoundValue"},
        {&m.buttonVibrationOn, "VibrationValue"},
        {&m.buttonVibrationOff, "VibrationValue"},
    };
    for (const auto& c : calls) {
        ASSERT_TRUE(*c.button) << c.method;
        const Button* button = (*c.button)->GetComponent<Button>();
        ASSERT_NE(button, nullptr) << c.method;
        // Exactly one call: a second entry would run another method on the same press.
        ASSERT_EQ(button->onClick.calls.size(), 1u) << c.method;
        const EventCall& call = button->onClick.calls[0];
        EXPECT_EQ(call.method, c.method);
        EXPECT_EQ(call.component, "UIManager");
        // The target must be the live manager's object; the right method name on another object
        // would not be enough.
        EXPECT_EQ(call.target.get(), UIManager::Instance->gameObject()) << c.method;
    }
    // The toggles' faces say what pressing them does: the on face switches off.
    EXPECT_FALSE(m.buttonSoundOn->GetComponent<Button>()->onClick.calls[0].argument.b);
    // The off face passes true and so switches the sound back on.
    EXPECT_TRUE(m.buttonSoundOff->GetComponent<Button>()->onClick.calls[0].argument.b);
    const Button* shopButton = Get("Canvas/PanelMain/ButtonShop")->GetComponent<Button>();
    ASSERT_EQ(shopButton->onClick.calls.size(), 1u);
    EXPECT_EQ(shopButton->onClick.calls[0].method, "PanelShopOpen");
}

TEST_F(UIManagerGameScene, AWonLevelEndsOnTheClaimPanelAndTheCollectButtonPays) {
    StoreProgress(1, 40);
    LoadGameScene();
    GameManager::Instance->StartGame();
    Step();
    // Wins on the spot, without running the course as PlayToAWin does; the end screens are the
    // subject here.
    LevelController::instance->LevelSuccess();
    // The panels come 2 seconds after the win, so this stops just after they appear.
    RunSeconds(2.1f);
    EXPECT_TRUE(Active("Canvas/PanelDynamicClaim"));
    EXPECT_TRUE(Active("Canvas/PanelSuccess"));
    EXPECT_FALSE(Active("Canvas/PanelGame"));
    // Read from the manager rather than written as a number, so the label and the payment below
    // are compared with the same value.
    const int pays = ui().finishEarnValue();
    EXPECT_GT(pays, 0);
    EXPECT_EQ(TextAt("Canvas/PanelDynamicClaim/ButtonLevelEarnGet/Label"), std::to_string(pays));
    // The needle swings through every multiplier within its period.
    std::vector<float> seen;
    // 120 frames are two seconds, in which the needle has to pass every zone.
    for (int i = 0; i < 120; ++i) {
        Step();
        const float x = ui().collectedGetMultiplier();
        // Keeps each multiplier once. Comparing floats for equality works because 1.5, 2, 2.5 and
        // 3 are all exact in binary.
        if (std::find(seen.begin(), seen.end(), x) == seen.end()) seen.push_back(x);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<float>{1.5f, 2, 2.5f, 3}));
    // Compared in the same frame as the last step, so the flag has to follow the needle without
    // delay.
    EXPECT_EQ(TextAt("Canvas/PanelDynamicClaim/ButtonDynamicClaim/Flag/FlagText"),
              "x" + UIManager::FormatMultiplier(ui().collectedGetMultiplier()));

    RunSeconds(2);  // the collect button has grown in
    EXPECT_FLOAT_EQ(ScaleAt("Canvas/PanelDynamicClaim/ButtonLevelEarnGet"), 1.0f);
    Get("Canvas/PanelDynamicClaim/ButtonLevelEarnGet")->GetComponent<Button>()->Press();
    // The gold is stored by the press itself, on top of the 40 saved before; the reload follows
    // one frame later.
    EXPECT_EQ(store->GetInt("GoldCounter", 0), 40 + pays);
    Step();
    EXPECT_TRUE(reloaded);
}

TEST_F(UIManagerGameScene, AFreshInstallWinsCollectsUpgradesAndSelectsAWeapon) {
    // No progress is stored first, so the scene starts as on a new device and writes its own
    // defaults.
    LoadGameScene();
    EXPECT_EQ(store->GetString("WeaponItem_0", ""), "Selected");
    // The toggles read the settings after the first-run defaults are written.
    EXPECT_TRUE(Get("Canvas/PanelSettings/ButtonSoundOn")->activeSelf());
    EXPECT_FALSE(Get("Canvas/PanelSettings/ButtonSoundOff")->activeSelf());
    EXPECT_TRUE(Get("Canvas/PanelSettings/ButtonVibrationOn")->activeSelf());
    EXPECT_FALSE(Active("Canvas/PanelMain/UpgradeContainer"));  // not on the first level
    PlayToAWin();
    // The win raises the counter from 0 to 1, which makes the next load the second level.
    EXPECT_EQ(store->GetInt("LevelCounter", -1), 1);
    RunSeconds(4.5f);  // panels after 2 s, the collect button grown in after 1.5 + 0.5 s
    EXPECT_EQ(TextAt("Canvas/PanelDynamicClaim/ButtonLevelEarnGet/Label"), "11");
    PressButton("Canvas/PanelDynamicClaim/ButtonLevelEarnGet");
    // The purse was empty, so the balance equals the 11 shown on the button.
    EXPECT_EQ(store->GetInt("GoldCounter", -1), 11);
    Step();
    Reload();

    // Level 2's main panel: 11 gold buys nothing, so the manpower button offers a video.
    EXPECT_TRUE(Active("Canvas/PanelMain/UpgradeContainer"));
    EXPECT_EQ(TextAt("Canvas/GoldCounter/GoldText"), "11");
    PressButton("Canvas/PanelMain/UpgradeContainer/Upgrades/Upgrade0");
    RunSeconds(1);  // the video plays to its end
    // The video pays for the upgrade: its level becomes 2, the free upgrade is counted once, and
    // the 11 gold stay.
    EXPECT_EQ(store->GetInt("upgrade0_level", 0), 2);
    EXPECT_EQ(store->GetInt("Free_Upgrade_wReward0", 0), 1);
    EXPECT_EQ(store->GetInt("GoldCounter", -1), 11);

    PressButton("Canvas/PanelMain/ButtonShop");
    EXPECT_TRUE(Active("Canvas/Shop/PanelShop"));
    EXPECT_FALSE(Active("Canvas/PanelMain"));
    // Weapon 1 is already obtained after a first run, so the press selects it with no video and no
    // payment.
    Get("Canvas/Shop/PanelShop/Backdrop/WeaponPanel/Item1")->GetComponent<ShopItem>()->Press();
    EXPECT_EQ(store->GetString("WeaponItem_1", ""), "Selected");
    EXPECT_EQ(store->GetString("WeaponItem_0", ""), "Obtained");
    EXPECT_EQ(store->GetInt("SelectedWeaponItem", -1), 1);
    EXPECT_EQ(CharacterParent::instance->activeGunIndex, 1);
    PressButton("Canvas/Shop/PanelShop/ButtonBack");
    EXPECT_TRUE(Active("Canvas/PanelMain"));
    EXPECT_FALSE(Active("Canvas/Shop/PanelShop"));

    // The second level was loaded but not started, so there is no "started 2".
    EXPECT_EQ(LevelEvents(), (std::vector<std::string>{"started 1", "completed 1"}));
    // The upgrade video logs the one custom event; collecting the gold and selecting an owned
    // weapon add none.
    EXPECT_EQ(CustomNames(), (std::vector<std::string>{"RW_Manpower_Upgrade"}));
    // Gold taken with the plain collect button is not logged as a transaction, unlike the
    // multiplied claim in the next test.
    EXPECT_TRUE(Analytics("transaction").empty());
}

TEST_F(UIManagerGameScene, InTestModeAClaimPaysTheMultipliedGold) {
    LoadGameScene(true);
    PlayToAWin();
    RunSeconds(2.1f);
    // The needle moves with every frame, so no step may come between this reading and the press,
    // or the claim could pay another multiplier.
    const float multiplier = ui().collectedGetMultiplier();
    const int reward = UIManager::ClaimAmount(multiplier, 11);
    PressButton("Canvas/PanelDynamicClaim/ButtonDynamicClaim");
    // The event name carries the multiplier: a needle at 2.5 is logged as RW_ClaimX followed by
    // the formatted 2.5.
    EXPECT_EQ(CustomNames(),
              (std::vector<std::string>{"RW_ClaimX" + UIManager::FormatMultiplier(multiplier)}));
    const std::vector<Json> tx = Analytics("transaction");
    ASSERT_EQ(tx.size(), 1u);
    EXPECT_EQ(tx[0].value("amount", 0), reward);
    // The purse started empty, so the balance after the payment equals the amount paid.
    EXPECT_EQ(tx[0].value("final", 0), reward);
    // The source is this fixed text whichever multiplier was hit.
    EXPECT_EQ(tx[0].value("source", ""), "claim_x3_reward");
    RunSeconds(2.1f);
    EXPECT_EQ(store->GetInt("GoldCounter", -1), reward);
    // The smallest multiplier is 1.5, so a claim has to beat the plain 11.
    EXPECT_GT(reward, 11);
    Reload(true);
    // After the reload the gold display has to show the sum from the store.
    EXPECT_EQ(TextAt("Canvas/GoldCounter/GoldText"), std::to_string(reward));
}

TEST_F(UIManagerGameScene, OpenSettingsKeepTouchesOffTheMainPanelBeneath) {
    StoreProgress(1, 0);
    LoadGameScene();
    const Vector2 screen(1080, 1920);
    // The start button's centre, 360 + 95 up from the bottom.
    const Vector2 start(540, 455);
    // The same point is tested twice: it belongs to the start button now and to the settings
    // backdrop once the panel is open.
    EXPECT_EQ(HitTest(scene, start, screen), Get("Canvas/PanelMain/ButtonStart"));
    PressButton("Canvas/PanelMain/ButtonSettings");
    EXPECT_TRUE(Active("Canvas/PanelSettings"));
    EXPECT_EQ(HitTest(scene, start, screen), Get("Canvas/PanelSettings/Backdrop"));
    // The backdrop is there at once; the card and its buttons grow in like the other panels.
    const Transform& card = Get("Canvas/PanelSettings/Card")->transform();
    // No frame has run since the press, so the card is still near the start of its growth.
    EXPECT_LT(card.localScale().x, 0.5f);
    RunSeconds(0.4f);
    // Compared exactly: the animation has to end on full size, not just close to it.
    EXPECT_EQ(card.localScale(), Vector3(1));
    EXPECT_EQ(Get("Canvas/PanelSettings/ButtonClose")->transform().localScale(), Vector3(1));
    PressButton("Canvas/PanelSettings/ButtonClose");
    EXPECT_FALSE(Active("Canvas/PanelSettings"));
}

TEST_F(UIManagerGameScene, OnlyAWinPlaysTheWinnerSoundAndOnlyWithTheSoundOn) {
    // A win with sound, a win without it, and a loss with sound. The last one shows that the sound
    // belongs to the win and not to the end of a level.
    const struct {
        bool won;
        int sound;
        int plays;
    } cases[] = {{true, 1, 1}, {true, 0, 0}, {false, 1, 0}};
    for (const auto& c : cases) {
        // All cases share one fixture, so the scene of the previous case has to go before the next
        // is loaded.
        scene.Clear();
        StoreProgress(1, 0);
        // Stored before the load, so the scene starts with this setting.
        SaveStore::SetInt("Sound", c.sound);
        LoadGameScene();
        ASSERT_NE(host->nullAudio(), nullptr);
        // Counted after the load and before the start, so plays from earlier cases and from
        // loading are left out.
        const size_t before = host->nullAudio()->plays().size();
        GameManager::Instance->StartGame();
        Step();
        if (c.won)
            LevelController::instance->LevelSuccess();
        else
            LevelController::instance->LevelFail();
        int wins = 0;
        const auto& plays = host->nullAudio()->plays();
        // Counts the "win" clip alone, since starting the level or losing it may play other
        // sounds.
        for (size_t i = before; i < plays.size(); ++i) wins += plays[i].clip == "win";
        EXPECT_EQ(wins, c.plays) << "won " << c.won << " sound " << c.sound;
    }
}

}  // namespace
}  // namespace hl::test
