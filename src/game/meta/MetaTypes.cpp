/*
 * Ties the menu and panel classes to text names in the type registry. Each chain starts with a
 * type's name and adds pairs of a string and a pointer to member, for data and for methods. No
 * object is created and no method is called here; the function only describes the classes. It
 * needs their full definitions, hence the includes, and the members it lists must be accessible
 * from a free function.
 */
#include "game/meta/MetaTypes.h"

#include "game/meta/PauseMenu.h"
#include "game/meta/SaveNotice.h"
#include "game/meta/SuccessPanelAnimations.h"
#include "game/meta/TabController.h"
#include "game/meta/UIManager.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hl {

// The strings are independent of the C++ names. Renaming a member forces a change to the pointer,
// which the compiler checks, but it does not check the string, so anything that looks the member
// up by text depends on that string staying as it is. A member left out of a chain is not
// registered here.
void RegisterMetaTypes(TypeRegistry& registry) {
    // Several names differ by a suffix or by word order, such as confettiObject and
    // confettiObjectFail, or the field buttonDynamicClaim and the method DynamicClaimButton. Keep
    // each string beside its own member: a swapped pair of the same type would still compile.
    registry.Type<UIManager>("UIManager")
        .Field("confettiObject", &UIManager::confettiObject)
        .Field("confettiObjectFail", &UIManager::confettiObjectFail)
        .Field("panelMain", &UIManager::panelMain)
        .Field("panelGame", &UIManager::panelGame)
        .Field("panelSuccess", &UIManager::panelSuccess)
        .Field("panelFail", &UIManager::panelFail)
        .Field("panelSettings", &UIManager::panelSettings)
        .Field("panelDynamicClaim", &UIManager::panelDynamicClaim)
        .Field("panelSpecialOffer", &UIManager::panelSpecialOffer)
        .Field("buttonDynamicClaim", &UIManager::buttonDynamicClaim)
        .Field("buttonLevelEarnGet", &UIManager::buttonLevelEarnGet)
        .Field("panelShop", &UIManager::panelShop)
        .Field("dynamicBarIndicators", &UIManager::dynamicBarIndicators)
        .Field("buttonSpecialOffer", &UIManager::buttonSpecialOffer)
        .Field("buttonSpecialNoThanks", &UIManager::buttonSpecialNoThanks)
        .Field("buttonSpecialOk", &UIManager::buttonSpecialOk)
        .Field("gameScoreText", &UIManager::gameScoreText)
        .Field("levelEarnButtonText", &UIManager::levelEarnButtonText)
        .Field("claimButtonText", &UIManager::claimButtonText)
        .Field("claimButtonFlagText", &UIManager::claimButtonFlagText)
        .Field("specialOfferImage", &UIManager::specialOfferImage)
        .Field("buttonSoundOn", &UIManager::buttonSoundOn)
        .Field("buttonSoundOff", &UIManager::buttonSoundOff)
        .Field("buttonVibrationOn", &UIManager::buttonVibrationOn)
        .Field("buttonVibrationOff", &UIManager::buttonVibrationOff)
        .Field("progressionItems", &UIManager::progressionItems)
        .Method("LevelStart", &UIManager::LevelStart)
        .Method("LevelEnd", &UIManager::LevelEnd)
        .Method("LevelFail", &UIManager::LevelFail)
        .Method("ResetGame", &UIManager::ResetGame)
        .Method("SettingsHandler", &UIManager::SettingsHandler)
        .Method("SoundValue", &UIManager::SoundValue)
        .Method("VibrationValue", &UIManager::VibrationValue)
        .Method("UpdateGoldText", &UIManager::UpdateGoldText)
        .Method("PanelShopOpen", &UIManager::PanelShopOpen)
        .Method("BackFromShop", &UIManager::BackFromShop)
        .Method("PunchUIElement", &UIManager::PunchUIElement)
        .Method("GetLevelEndEarn", &UIManager::GetLevelEndEarn)
        .Method("DynamicClaimButton", &UIManager::DynamicClaimButton)
        .Method("GetSpecialOfferCarFromLevelEnd", &UIManager::GetSpecialOfferCarFromLevelEnd)
        .Method("GetSpecialOfferNoThanks", &UIManager::GetSpecialOfferNoThanks)
        .Method("GetSpecialOfferOkButton", &UIManager::GetSpecialOfferOkButton)
        .Method("OpenLevelEndPanels", &UIManager::OpenLevelEndPanels)
        .Method("DynamicBar", &UIManager::DynamicBar)
        .Method("DynamicClaimCallback", &UIManager::DynamicClaimCallback)
        .Method("GiveSpecialOfferAfterAds", &UIManager::GiveSpecialOfferAfterAds);

    // isPaused is registered along with the panel, so the pause state is reachable by name as well
    // as the methods.
    registry.Type<PauseMenu>("PauseMenu")
        .Field("panelPause", &PauseMenu::panelPause)
        .Field("isPaused", &PauseMenu::isPaused)
        .Method("Pause", &PauseMenu::Pause)
        .Method("Resume", &PauseMenu::Resume)
        .Method("QuitGame", &PauseMenu::QuitGame);

    registry.Type<SuccessPanelAnimations>("SuccessPanelAnimations")
        .Field("transformsToAnimate", &SuccessPanelAnimations::transformsToAnimate)
        .Method("TextAnimRoutine", &SuccessPanelAnimations::TextAnimRoutine);

    // Only data is registered for this type; its chain names no methods.
    registry.Type<SaveNotice>("SaveNotice")
        .Field("notice", &SaveNotice::notice)
        .Field("noticeText", &SaveNotice::noticeText);

    // tabCount is registered as a field, so its value belongs to each TabController object rather
    // than to this table.
    registry.Type<TabController>("TabController")
        .Field("tabCount", &TabController::tabCount)
        .Method("SetTabFront", &TabController::SetTabFront);
}

}  // namespace hl
