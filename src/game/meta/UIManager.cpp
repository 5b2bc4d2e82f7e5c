#include "game/meta/UIManager.h"

#include <string>

#include "game/flow/GameManager.h"
#include "game/flow/RemoteConfigManager.h"
#include "game/flow/SaveKeys.h"
#include "game/services/KestovaManager.h"
#include "platform/core/Scene.h"
#include "platform/store/SaveStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace hl {

namespace {

void Show(const ObjectRef<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void UIManager::Awake() {
    Instance = this;
}

void UIManager::Start() {
    const bool sound = SaveStore::GetInt(SaveKeys::Sound, 0) == 1;
    Show(buttonSoundOn, sound);
    Show(buttonSoundOff, !sound);
    const bool vibration = SaveStore::GetInt(SaveKeys::Vibration, 0) == 1;
    Show(buttonVibrationOn, vibration);
    Show(buttonVibrationOff, !vibration);
}

void UIManager::LevelStart() {
    Show(panelMain, false);
    Show(panelGame, true);
}

int UIManager::LevelEarnings(int earnPerLevel) const {
    const GameManager* gm = GameManager::Instance;
    const int levelNumber = gm ? gm->activeLevel + 1 : 1;
    return earnPerLevel * levelNumber + SaveStore::GetInt(SaveKeys::Upgrade1Level, 0);
}

void UIManager::LevelEnd() {
    Show(confettiObject, true);
    const RemoteConfigManager* rc = RemoteConfigManager::Instance;
    _finishEarnValue = LevelEarnings(rc ? rc->successEarnValue : 0);
    if (levelEarnButtonText) levelEarnButtonText->text = std::to_string(_finishEarnValue);
    openLevelEndPanelsCor = StartRoutine(OpenLevelEndPanels(true, _finishEarnValue));
    // The winner's jingle (SFXMenager.PlayWinnerSound) joins with the sound effects.
}

void UIManager::LevelFail() {
    Show(confettiObjectFail, true);
    const RemoteConfigManager* rc = RemoteConfigManager::Instance;
    _finishEarnValue = LevelEarnings(rc ? rc->failEarnValue : 0);
    openLevelEndPanelsCor = StartRoutine(OpenLevelEndPanels(false, _finishEarnValue));
}

// The panel switch of a level's end. The progress bar towards the special offer, the
// multiplier bar and the collect button's entrance come with the level-end flow.
Routine UIManager::OpenLevelEndPanels(bool isSuccess, int) {
    co_await Wait(2);
    Show(panelGame, false);
    if (levelEarnButtonText) levelEarnButtonText->text = std::to_string(_finishEarnValue);
    Show(panelDynamicClaim, true);
    Show(isSuccess ? panelSuccess : panelFail, true);
    const RemoteConfigManager* rc = RemoteConfigManager::Instance;
    KestovaManager* km = KestovaManager::instance;
    if (rc && rc->interstitialBeforeLevelCompleted && km)
        km->ShowInterstitialAndBannerAds(AdvertisingTypes::Interstitial);
    co_await Wait(1);
    rc = RemoteConfigManager::Instance;
    km = KestovaManager::instance;
    if (rc && !rc->interstitialBeforeLevelCompleted && km)
        km->ShowInterstitialAndBannerAds(AdvertisingTypes::Interstitial);
    GameManager* gm = GameManager::Instance;
    if (rc && gm && gm->activeLevel + 1 >= rc->interstitialStartLevel - 1) gm->RateThisApp();
}

void UIManager::ResetGame() {
    if (SaveStore::GetInt(SaveKeys::Vibration, 0) == 1)
        if (KestovaManager* km = KestovaManager::instance) km->VibrationType(VibrateTypes::Rigid);
    UpdateGoldText(false, _finishEarnValue);
    SceneManager::LoadScene(1);
}

void UIManager::SettingsHandler(bool status) {
    Show(panelSettings, status);
}

void UIManager::SoundValue(bool val) {
    Show(buttonSoundOn, val);
    Show(buttonSoundOff, !val);
    SaveStore::SetInt(SaveKeys::Sound, val ? 1 : 0);
}

void UIManager::VibrationValue(bool val) {
    Show(buttonVibrationOn, val);
    Show(buttonVibrationOff, !val);
    SaveStore::SetInt(SaveKeys::Vibration, val ? 1 : 0);
}

void UIManager::UpdateGoldText(bool isAnim, int amount) {
    SaveStore::SetInt(SaveKeys::GoldCounter, SaveStore::GetInt(SaveKeys::GoldCounter, 0) + amount);
    if (Text* text = gameScoreText) {
        text->text = std::to_string(SaveStore::GetInt(SaveKeys::GoldCounter, 0));
        if (isAnim) PunchUIElement(text->transform(), 0.25f, 0.3f, 10, 1);
    }
    // The upgrade buttons follow the balance (UpgradeController.SetActiveUpgrades) once they
    // exist.
}

void UIManager::PunchUIElement(Transform* givenUI, float punchPower, float duration, int vibrato,
                               float elasticity) {
    if (!givenUI) return;
    Tween::Kill(givenUI, false);
    givenUI->SetLocalScale({1, 1, 1});
    Tween::PunchScale(*givenUI, {punchPower, punchPower, punchPower}, duration, vibrato,
                      elasticity);
}

}  // namespace hl
