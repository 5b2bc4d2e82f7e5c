// The game scene's screens: every panel, button and text the user-interface manager drives is
// there and each button calls what it should; a won level ends on the claim panel and its
// collect button pays and reloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "UIManagerScene.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "platform/core/Event.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hl::test {
namespace {

using UIManagerGameScene = UIManagerScene;

TEST_F(UIManagerGameScene, EveryScreenPartIsSetAndEveryButtonCallsItsMethod) {
    StoreProgress(1, 0);
    LoadGameScene();
    ASSERT_TRUE(UIManager::Instance);
    const UIManager& m = ui();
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
        ASSERT_GE(t.childCount(), 2u) << item->name;
        ASSERT_GE(t.GetChild(0)->childCount(), 1u) << item->name;
        EXPECT_NE(t.GetChild(0)->GetChild(0)->gameObject()->GetComponent<Image>(), nullptr);
        EXPECT_NE(t.GetChild(1)->gameObject()->GetComponent<Text>(), nullptr);
    }
    EXPECT_NE(m.dynamicBarIndicators->GetComponent<AnimationPlayer>(), nullptr);

    const struct {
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
        ASSERT_EQ(button->onClick.calls.size(), 1u) << c.method;
        const EventCall& call = button->onClick.calls[0];
        EXPECT_EQ(call.method, c.method);
        EXPECT_EQ(call.component, "UIManager");
        EXPECT_EQ(call.target.get(), UIManager::Instance->gameObject()) << c.method;
    }
    // The toggles' faces say what pressing them does: the on face switches off.
    EXPECT_FALSE(m.buttonSoundOn->GetComponent<Button>()->onClick.calls[0].argument.b);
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
    LevelController::instance->LevelSuccess();
    RunSeconds(2.1f);
    EXPECT_TRUE(Active("Canvas/PanelDynamicClaim"));
    EXPECT_TRUE(Active("Canvas/PanelSuccess"));
    EXPECT_FALSE(Active("Canvas/PanelGame"));
    const int pays = ui().finishEarnValue();
    EXPECT_GT(pays, 0);
    EXPECT_EQ(TextAt("Canvas/PanelDynamicClaim/ButtonLevelEarnGet/Label"), std::to_string(pays));
    // The needle swings through every multiplier within its period.
    std::vector<float> seen;
    for (int i = 0; i < 120; ++i) {
        Step();
        const float x = ui().collectedGetMultiplier();
        if (std::find(seen.begin(), seen.end(), x) == seen.end()) seen.push_back(x);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<float>{1.5f, 2, 2.5f, 3}));
    EXPECT_EQ(TextAt("Canvas/PanelDynamicClaim/ButtonDynamicClaim/Flag/FlagText"),
              "x" + UIManager::FormatMultiplier(ui().collectedGetMultiplier()));

    RunSeconds(2);  // the collect button has grown in
    EXPECT_FLOAT_EQ(ScaleAt("Canvas/PanelDynamicClaim/ButtonLevelEarnGet"), 1.0f);
    Get("Canvas/PanelDynamicClaim/ButtonLevelEarnGet")->GetComponent<Button>()->Press();
    EXPECT_EQ(store->GetInt("GoldCounter", 0), 40 + pays);
    Step();
    EXPECT_TRUE(reloaded);
}

}  // namespace
}  // namespace hl::test
