#include "game/meta/UIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "game/crowd/CameraMovement.h"
#include "game/flow/GameManager.h"
#include "game/flow/RemoteConfigManager.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/StoredValues.h"
#include "game/meta/ShopController.h"
#include "game/meta/UpgradeController.h"
#include "game/services/KestovaManager.h"
#include "game/services/SFXMenager.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/services/Services.h"
#include "platform/services/TextValues.h"
#include "platform/store/SaveStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hl {

namespace {

// Remote earning values and stored gold can be anything; sums stop at the ends of int.
int ClampToInt(double v) {
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    return static_cast<int>(std::clamp(v, kMin, kMax));
}

void Show(const ObjectRef<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void SetText(const ObjectRef<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void SetInteractable(const ObjectRef<GameObject>& go, bool on) {
    if (!go) return;
    if (Button* button = go->GetComponent<Button>()) button->interactable = on;
}

Transform* TransformOf(const ObjectRef<GameObject>& go) {
    return go ? &go->transform() : nullptr;
}

// Panels that open over the main panel grow in like the level-end ones.
constexpr float kPanelScaleIn = 0.35f;  // [s]

// A refused tap: the element shakes sideways, swings dying away, and ends where it was.
constexpr float kShakeTime = 0.35f;   // [s]
constexpr float kShakeDistance = 24;  // [layout units] of the first swing
constexpr float kShakeSwings = 3;     // to and fro

void PlaySound(void (SFXMenager::*play)()) {
    if (SFXMenager* sfx = SFXMenager::instance) (sfx->*play)();
}

// Shown at zero size, then grown to full size.
void ScaleIn(const ObjectRef<GameObject>& go, float duration, float delay) {
    if (!go) return;
    Transform* t = &go->transform();
    t->SetLocalScale(Vector3(0));
    go->SetActive(true);
    Tween::Scale(*t, Vector3(1), duration).SetEase(Ease::OutBack).SetDelay(delay);
}

// A panel opening over the main panel: what is stretched over the whole panel (a backdrop)
// shows at once, so that it catches touches from the first frame; every other element grows
// in about its own pivot.
void OpenPanel(const ObjectRef<GameObject>& panel) {
    if (!panel) return;
    panel->SetActive(true);
    Transform& t = panel->transform();
    for (size_t i = 0; i < t.childCount(); ++i) {
        Transform* child = t.GetChild(i);
        const auto* rect = child->gameObject()->GetComponent<RectTransform>();
        if (rect && rect->anchorMin == Vector2(0, 0) && rect->anchorMax == Vector2(1, 1)) continue;
        Tween::Kill(child, false);
        child->SetLocalScale(Vector3(0));
        Tween::Scale(*child, Vector3(1), kPanelScaleIn).SetEase(Ease::OutBack);
    }
}

int LevelNumber() {
    const GameManager* gm = GameManager::Instance;
    return gm ? gm->activeLevel + 1 : 1;
}

// Element n of a "*" list as an integer; false when there is none or it does not read.
bool IntListElement(std::string_view list, int n, int& out) {
    for (int i = 0; n >= 0; ++i) {
        const size_t cut = list.find('*');
        const std::string_view element = list.substr(0, cut);
        if (i == n) return ParseInt(element, out);
        if (cut == std::string_view::npos) return false;
        list.remove_prefix(cut + 1);
    }
    return false;
}

// "%37" for a fill of 0.37. The small margin keeps sums of 0.01 steps that land a hair under a
// whole per cent from showing the one before.
std::string PercentText(float fill) {
    return "%" + std::to_string(static_cast<int>(std::floor(fill * 100.0f + 1e-3f)));
}

CameraMovement* MainCameraMovement() {
    Camera* camera = Camera::main();
    return camera ? camera->gameObject()->GetComponent<CameraMovement>() : nullptr;
}

}  // namespace

void UIManager::Awake() {
    Instance = this;
    // Every button of the game clicks (those that only catch taps, a backdrop, stay quiet) and
    // answers a press it refuses.
    Button::anyPressed = [](Button& button) {
        if (!button.onClick.calls.empty()) PlaySound(&SFXMenager::PlayClickSound);
    };
    Button::anyRefused = [](Button& button) {
        if (UIManager* ui = Instance) ui->RefuseTap(button.transform());
    };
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
    PlaySound(&SFXMenager::PlayLevelStartSound);
}

int UIManager::LevelEarnings(int earnPerLevel) const {
    // A negative remote earning value pays nothing rather than taking gold away.
    const std::int64_t earnings =
        std::int64_t{earnPerLevel} * LevelNumber() + StoredValues::UpgradeLevel(1, 0);
    return ClampToInt(static_cast<double>(std::max<std::int64_t>(earnings, 0)));
}

void UIManager::LevelEnd() {
    Show(confettiObject, true);
    const RemoteConfigManager* rc = RemoteConfigManager::Instance;
    _finishEarnValue = LevelEarnings(rc ? rc->successEarnValue : 0);
    SetText(levelEarnButtonText, std::to_string(_finishEarnValue));
    openLevelEndPanelsCor = StartRoutine(OpenLevelEndPanels(true, _finishEarnValue));
    if (SFXMenager* sfx = SFXMenager::instance) sfx->PlayWinnerSound();
}

void UIManager::LevelFail() {
    Show(confettiObjectFail, true);
    const RemoteConfigManager* rc = RemoteConfigManager::Instance;
    _finishEarnValue = LevelEarnings(rc ? rc->failEarnValue : 0);
    openLevelEndPanelsCor = StartRoutine(OpenLevelEndPanels(false, _finishEarnValue));
}

Routine UIManager::OpenLevelEndPanels(bool isSuccess, int) {
    const RemoteConfigManager* rc = RemoteConfigManager::Instance;
    const GameManager* gm = GameManager::Instance;
    const int progressionRate = rc ? rc->progressionRate : 1;
    const int activeLevel = gm ? gm->activeLevel : 0;
    co_await Wait(2);

    Show(panelGame, false);
    SetText(levelEarnButtonText, std::to_string(_finishEarnValue));
    Show(panelDynamicClaim, true);
    _levelEndCor = StartRoutine(DynamicBar());
    rc = RemoteConfigManager::Instance;
    ScaleIn(buttonLevelEarnGet, 0.5f, rc ? rc->getButtonDelay : 0);
    Show(isSuccess ? panelSuccess : panelFail, true);
    // The win sounded at the win itself; a loss is told as its panel comes up.
    if (!isSuccess) PlaySound(&SFXMenager::PlayLevelFailSound);
    if (rc && rc->interstitialBeforeLevelCompleted)
        if (KestovaManager* km = KestovaManager::instance)
            km->ShowInterstitialAndBannerAds(AdvertisingTypes::Interstitial);

    // The special offer's progress bar: a run of progressionRate levels fills one item, only
    // after a win and only for the first seven runs. A rate below 1 or an order without a
    // usable item for this run shows no bar instead of failing.
    const int run = progressionRate > 0 ? activeLevel / progressionRate : 7;
    int itemIndex = -1;
    if (isSuccess && run <= 6 && rc && IntListElement(rc->progressionWeaponOrder, run, itemIndex) &&
        itemIndex >= 0 && itemIndex < static_cast<int>(progressionItems.size()) &&
        progressionItems[static_cast<size_t>(itemIndex)]) {
        _progressionItemIndex = itemIndex;
        const float step = 1.0f / static_cast<float>(progressionRate);
        float current = step * static_cast<float>(activeLevel % progressionRate);
        const float target = current + step;

        ObjectRef<GameObject> item = progressionItems[static_cast<size_t>(itemIndex)];
        item->transform().SetLocalScale(Vector3(0.1f));
        item->SetActive(true);
        Tween::Scale(item->transform(), Vector3(1), 0.35f).SetEase(Ease::Linear);
        co_await Wait(0.35f);

        ObjectRef<Image> fill;
        ObjectRef<Text> percent;
        if (item) {
            Transform* t = &item->transform();
            if (t->childCount() > 0 && t->GetChild(0)->childCount() > 0)
                fill = t->GetChild(0)->GetChild(0)->gameObject()->GetComponent<Image>();
            if (t->childCount() > 1) percent = t->GetChild(1)->gameObject()->GetComponent<Text>();
        }
        while (current < target) {
            // Never past the target: a rate that does not divide 100 ends on its own share.
            current = std::min(current + 0.01f, target);
            if (fill) fill->fillAmount = current;
            SetText(percent, PercentText(current));
            co_await Wait(0.05f);
        }
        current = target;
        if (fill) fill->fillAmount = current;
        SetText(percent, PercentText(target));

        if ((activeLevel + 1) % progressionRate == 0) {
            // The weapon can now be had for a video in the shop. One the player already owns
            // keeps its status: the offer must never take a weapon away.
            const int weapon = _progressionItemIndex + 3;
            const ItemStatus status = StoredValues::WeaponStatus(weapon);
            if (status != ItemStatus::Obtained && status != ItemStatus::Selected)
                SaveStore::SetString(SaveKeys::WeaponItem(weapon), SaveKeys::StatusUnlocked);
            if (specialOfferImage && fill) specialOfferImage->sprite = fill->sprite;
            ScaleIn(panelSpecialOffer, 0.5f, 0.3f);
        }
        co_await Wait(1);
    } else {
        co_await Wait(1);
    }

    rc = RemoteConfigManager::Instance;
    if (rc && !rc->interstitialBeforeLevelCompleted)
        if (KestovaManager* km = KestovaManager::instance)
            km->ShowInterstitialAndBannerAds(AdvertisingTypes::Interstitial);
    GameManager* game = GameManager::Instance;
    if (rc && game && game->activeLevel + 1 >= rc->interstitialStartLevel - 1) game->RateThisApp();
}

float UIManager::MultiplierForAngle(float z) {
    if (z > 353 || z <= 7) return 3.0f;
    if (z <= 19.5f || z > 340.5f) return 2.5f;
    if (z <= 32 || z > 328) return 2.0f;
    return 1.5f;
}

int UIManager::ClaimAmount(float multiplier, int finishEarnValue) {
    const float product = multiplier * static_cast<float>(finishEarnValue);
    // nearbyint rounds in the default mode: to nearest, halves to even.
    return ClampToInt(std::nearbyint(static_cast<double>(product)));
}

std::string UIManager::FormatMultiplier(float multiplier) {
    const int tenths = static_cast<int>(std::lround(multiplier * 10.0f));
    std::string s = std::to_string(tenths / 10);
    if (tenths % 10 != 0) s += "." + std::to_string(std::abs(tenths % 10));
    return s;
}

Routine UIManager::DynamicBar() {
    while (true) {
        if (dynamicBarIndicators) {
            const float z = dynamicBarIndicators->transform().localEulerAngles().z;
            _collectedGetMultiplier = MultiplierForAngle(z);
            SetText(claimButtonFlagText, "x" + FormatMultiplier(_collectedGetMultiplier));
            SetText(claimButtonText,
                    std::to_string(ClaimAmount(_collectedGetMultiplier, _finishEarnValue)));
        }
        co_await Wait(0.001f);
    }
}

void UIManager::ResetGame() {
    if (isLevelEndPaid) return;
    if (SaveStore::GetInt(SaveKeys::Vibration, 0) == 1)
        if (KestovaManager* km = KestovaManager::instance) km->VibrationType(VibrateTypes::Rigid);
    isLevelEndPaid = true;
    UpdateGoldText(false, _finishEarnValue);
    SceneManager::LoadScene(1);
}

void UIManager::GetLevelEndEarn() {
    if (isLevelEndPaid) return;
    if (SaveStore::GetInt(SaveKeys::Vibration, 0) == 1)
        if (KestovaManager* km = KestovaManager::instance) km->VibrationType(VibrateTypes::Rigid);
    isLevelEndPaid = true;
    UpdateGoldText(false, _finishEarnValue);
    PunchUIElement(TransformOf(buttonLevelEarnGet), 0.25f, 0.15f, 1, 1);
    SceneManager::LoadScene(1);
}

void UIManager::DynamicClaimButton() {
    if (dynamicBarIndicators)
        if (AnimationPlayer* needle = dynamicBarIndicators->GetComponent<AnimationPlayer>())
            needle->SetEnabled(false);
    // Named before the video: the multiplier shown when the player pressed.
    const std::string eventName = "RW_ClaimX" + FormatMultiplier(_collectedGetMultiplier);
    if (KestovaManager* km = KestovaManager::instance) {
        ObjectRef<UIManager> self(this);
        km->ShowAds(AdvertisingTypes::RewardedAds, [self](int val) {
            if (UIManager* ui = self.get()) ui->DynamicClaimCallback(val);
        });
    }
    SetInteractable(buttonDynamicClaim, false);
    PunchUIElement(TransformOf(buttonDynamicClaim), 0.25f, 0.15f, 1, 1);
    Services::analytics().CustomEvent(eventName, LevelNumber());
    if (_levelEndCor) StopRoutine(_levelEndCor);
}

void UIManager::DynamicClaimCallback(int val) {
    if (val != 1) {
        for (const ObjectRef<GameObject>* button : {&buttonDynamicClaim, &buttonLevelEarnGet}) {
            if (!*button) continue;
            Tween::Scale((*button)->transform(), Vector3(1), 0.5f)
                .SetEase(Ease::OutBack)
                .SetDelay(0.1f);
            SetInteractable(*button, true);
        }
        return;
    }
    if (isLevelEndPaid) return;
    isLevelEndPaid = true;
    const int reward = ClaimAmount(_collectedGetMultiplier, _finishEarnValue);
    const int start = StoredValues::Gold();
    const int target = ClampToInt(static_cast<double>(start) + reward);
    ObjectRef<UIManager> self(this);
    if (Text* gold = gameScoreText) {
        PunchUIElement(gold->transform(), 0.75f, 2, 1, 1);
        auto shown = std::make_shared<int>(start);
        ObjectRef<Text> goldRef(gold);
        Tween::Int(
            gold, [shown] { return *shown; },
            [shown, goldRef](int v) {
                if (v != *shown) PlaySound(&SFXMenager::PlayCoinSound);
                *shown = v;
                if (goldRef) goldRef->text = std::to_string(v);
            },
            target, 2)
            .OnComplete([self, goldRef, target, reward] {
                if (goldRef) goldRef->text = std::to_string(target);
                if (UIManager* ui = self.get()) ui->UpdateGoldText(true, reward);
                SceneManager::LoadScene(1);
            });
    } else {
        // No counter to count up on: pay and move on at once.
        UpdateGoldText(false, reward);
        SceneManager::LoadScene(1);
    }
    SetInteractable(buttonDynamicClaim, false);
    SetInteractable(buttonLevelEarnGet, false);
    if (Transform* t = TransformOf(buttonLevelEarnGet)) Tween::Kill(t, false);
    Services::analytics().Transaction("money", LevelNumber(), reward, target, "claim_x3_reward");
}

void UIManager::GetSpecialOfferCarFromLevelEnd() {
    if (KestovaManager* km = KestovaManager::instance) {
        ObjectRef<UIManager> self(this);
        km->ShowAds(AdvertisingTypes::RewardedAds, [self](int val) {
            if (UIManager* ui = self.get()) ui->GiveSpecialOfferAfterAds(val);
        });
    }
    SetInteractable(buttonSpecialOffer, false);
    PunchUIElement(TransformOf(buttonSpecialOffer), 0.25f, 0.15f, 1, 1);
}

void UIManager::GiveSpecialOfferAfterAds(int val) {
    if (val != 1) {
        // The player may still decline, or try the video again.
        SetInteractable(buttonSpecialNoThanks, true);
        SetInteractable(buttonSpecialOffer, true);
        return;
    }
    Services::analytics().CustomEvent("RW_SpecialOffer", LevelNumber());
    if (ShopController* shop = ShopController::instance)
        shop->ChangeSelectedWeapon(_progressionItemIndex + 3);
    Show(buttonSpecialOffer, false);
    Show(buttonSpecialNoThanks, false);
    Show(buttonSpecialOk, true);
}

void UIManager::GetSpecialOfferNoThanks() {
    SetInteractable(buttonSpecialOffer, false);
    SetInteractable(buttonSpecialNoThanks, false);
    if (Transform* t = TransformOf(panelSpecialOffer))
        Tween::Scale(*t, Vector3(0), 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f);
    PunchUIElement(TransformOf(buttonSpecialNoThanks), 0.25f, 0.15f, 1, 1);
}

void UIManager::GetSpecialOfferOkButton() {
    PunchUIElement(TransformOf(buttonSpecialOk), 0.45f, 0.15f, 1, 1);
    Show(panelSpecialOffer, false);
    Show(confettiObject, true);
}

void UIManager::SettingsHandler(bool status) {
    if (status)
        OpenPanel(panelSettings);
    else
        Show(panelSettings, false);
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

void UIManager::PanelShopOpen() {
    Show(panelMain, false);
    OpenPanel(panelShop);
    if (ShopController* shop = ShopController::instance) shop->SelectTopPanel(0);
    if (CameraMovement* camera = MainCameraMovement()) camera->SetShopPos(true);
}

void UIManager::BackFromShop() {
    if (const ShopController* shop = ShopController::instance)
        if (shop->isRandomSystemActive) return;
    Show(panelMain, true);
    Show(panelShop, false);
    if (CameraMovement* camera = MainCameraMovement()) camera->SetShopPos(false);
}

void UIManager::UpdateGoldText(bool isAnim, int amount) {
    const double gold = static_cast<double>(StoredValues::Gold()) + amount;
    SaveStore::SetInt(SaveKeys::GoldCounter, ClampToInt(std::max(gold, 0.0)));
    if (amount > 0) PlaySound(&SFXMenager::PlayPayoutSound);
    if (Text* text = gameScoreText) {
        text->text = std::to_string(StoredValues::Gold());
        if (isAnim) PunchUIElement(text->transform(), 0.25f, 0.3f, 10, 1);
    }
    if (UpgradeController* upgrades = UpgradeController::Instance)
        upgrades->SetActiveUpgrades(0, false);
}

void UIManager::PunchUIElement(Transform* givenUI, float punchPower, float duration, int vibrato,
                               float elasticity) {
    if (!givenUI) return;
    Tween::Kill(givenUI, false);
    givenUI->SetLocalScale({1, 1, 1});
    Tween::PunchScale(*givenUI, {punchPower, punchPower, punchPower}, duration, vibrato,
                      elasticity);
}

void UIManager::RefuseTap(Transform* givenUI) {
    PlaySound(&SFXMenager::PlayRefusalSound);
    RectTransform* rect = givenUI ? givenUI->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!rect) return;
    // A shake still running ends where it started, so that taps in a row do not walk it away.
    Tween::Kill(rect, true);
    const Vector2 rest = rect->anchoredPosition;
    auto phase = std::make_shared<float>(0.0f);
    ObjectRef<RectTransform> ref(rect);
    Tween::Float(
        rect, [phase] { return *phase; },
        [phase, ref, rest](float v) {
            *phase = v;
            const float swing = std::sin(v * kShakeSwings * 2 * math::kPi);
            if (ref) ref->anchoredPosition = rest + Vector2(kShakeDistance * (1 - v) * swing, 0);
        },
        1, kShakeTime)
        .SetEase(Ease::Linear);
}

}  // namespace hl
