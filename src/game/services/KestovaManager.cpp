/*
 * Connects the game to the ad, haptics and analytics services and decides when ads may appear.
 * Awake either prepares a creative build and stops there, or initializes the ad service and
 * installs its callbacks. A rewarded request parks its callback in _setAdsReward until the service
 * reports a result. Rewarded videos and interstitials influence each other through two statics of
 * other classes: GameManager::LevelPlayTimer, the time measured against the intervals, and
 * RemoteConfigManager::RwWatched, which opens a separate interval after a rewarded video.
 */
#include "game/services/KestovaManager.h"

#include "game/flow/GameManager.h"
#include "game/flow/RemoteConfigManager.h"
#include "game/flow/SaveKeys.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "platform/services/ServiceConfig.h"
#include "platform/services/Services.h"
#include "platform/store/SaveStore.h"

namespace hl {

namespace {

constexpr int kCreativeGold = 90000;  // enough for every purchase while recording

// A value outside the enumeration falls out of the switch and gets the light pattern.
HapticPattern PatternOf(VibrateTypes type) {
    switch (type) {
        case VibrateTypes::Light:
            return HapticPattern::Light;
        case VibrateTypes::Medium:
            return HapticPattern::Medium;
        case VibrateTypes::Heavy:
            return HapticPattern::Heavy;
        case VibrateTypes::Rigid:
            return HapticPattern::Rigid;
        case VibrateTypes::Soft:
            return HapticPattern::Soft;
        case VibrateTypes::Fail:
            return HapticPattern::Failure;
        case VibrateTypes::Success:
            return HapticPattern::Success;
    }
    return HapticPattern::Light;
}

}  // namespace

void KestovaManager::Awake() {
    // The newest manager takes over the static reference, unlike SFXMenager, which keeps the first
    // live one.
    instance = this;
    const AdUnits& units = Services::config().adUnits;
    _bannerAdUnits = units.banner;
    _interstitialAdUnits = units.interstitial;
    _rewardedVideoAdUnits = units.rewarded;

    if (isCreativeBuild) {
        SaveStore::SetInt(SaveKeys::GoldCounter, kCreativeGold);
        if (buttonCreativePanel) buttonCreativePanel->SetActive(true);
        // The flag makes the grant of weapons 0-7 and characters 0-5 happen once per save, whereas
        // the gold above is stored again on each load.
        if (SaveStore::GetInt(SaveKeys::IsCreativeLoaded, 0) == 0) {
            SaveStore::SetInt(SaveKeys::IsCreativeLoaded, 1);
            for (int i = 0; i <= 7; ++i)
                SaveStore::SetString(SaveKeys::WeaponItem(i), SaveKeys::StatusObtained);
            for (int i = 0; i <= 5; ++i)
                SaveStore::SetString(SaveKeys::CharacterItem(i), SaveKeys::StatusObtained);
        }
        return;  // no ads while recording footage
    }

    SetFogColor(kFogColor);
    AdService& ads = Services::ads();
    ads.Initialize(AdUnits{_bannerAdUnits, _interstitialAdUnits, _rewardedVideoAdUnits});
    // Callbacks may outlive this scene: they reach the manager through a checked reference.
    ObjectRef<KestovaManager> self(this);
    ads.SetRewardedResultCallback([self](RewardedResult r) {
        if (self) self->RewardedAdResultCallback(r);
    });
    ads.SetInterstitialClosedCallback([self] {
        if (self) self->InterstitialExpiredCallback();
    });
    ads.SetStartedCallback([self](const std::string& s) {
        if (self) self->SDKInitialized(s);
    });
}

void KestovaManager::SDKInitialized(const std::string&) {
    if (firebaseController) firebaseController->SetActive(true);
}

void KestovaManager::InterstitialExpiredCallback() {
    // Interstitial pacing is measured from the moment the ad closes, not from when it was shown.
    GameManager::LevelPlayTimer = 0;
}

// The type is ignored: a call asks for a rewarded video whatever it says. The callback is stored
// before availability is checked, so a request made with no video ready still replaces the
// previous one. In test mode the answer 1 comes before ShowAds returns, so the caller must have
// its own state ready first.
void KestovaManager::ShowAds(AdvertisingTypes, AdsCallDelegate adsAfterMethod) {
    _setAdsReward = adsAfterMethod;
    if (testMode) {
        if (adsAfterMethod) adsAfterMethod(1);
        return;
    }
    AdService& ads = Services::ads();
    if (ads.IsRewardedAvailable()) ads.ShowRewarded();
}

void KestovaManager::RewardedAdResultCallback(RewardedResult result) {
    int val = 0;
    // A failed video grants like a finished one. A skipped video answers 0 and leaves the timer
    // and RwWatched as they were. Both are updated before the callback runs, so an interstitial
    // requested from inside it is judged by the new values.
    if (result == RewardedResult::Finished || result == RewardedResult::Failed) {
        val = 1;
        GameManager::LevelPlayTimer = 0;
        RemoteConfigManager::RwWatched = true;
    }
    // Copied first: the callback may make a new request that replaces it.
    AdsCallDelegate callback = _setAdsReward;
    if (callback) callback(val);
}

void KestovaManager::ShowInterstitialAndBannerAds(AdvertisingTypes adsTypes) {
    if (testMode) return;
    if (adsTypes == AdvertisingTypes::Banner) {
        bannerCor = StartRoutine(BannerRoutine());
        return;
    }
    if (adsTypes != AdvertisingTypes::Interstitial) return;
    const GameManager* gm = GameManager::Instance;
    const RemoteConfigManager* rc = RemoteConfigManager::Instance;
    if (!gm || !rc) return;
    // One is added to activeLevel before comparing: with a start level of 3, activeLevel 1 gives 2
    // and is refused, while activeLevel 2 gives 3 and passes.
    if (gm->activeLevel + 1 < rc->interstitialStartLevel) return;
    AdService& ads = Services::ads();
    if (!ads.IsInterstitialReady()) return;
    // With a nonzero interstitialType, a watched rewarded video opens a second interval, used up
    // when the ad is requested here. If that interval were 30 and the ordinary one 60, a timer of
    // 40 would show the ad with RwWatched set and refuse it otherwise. An ad let through by the
    // ordinary check below leaves RwWatched set.
    if (rc->interstitialType != 0 && RemoteConfigManager::RwWatched &&
        GameManager::LevelPlayTimer >= rc->interstitialBeforeRwTimeInterval) {
        ads.ShowInterstitial();
        RemoteConfigManager::RwWatched = false;
        return;
    }
    if (GameManager::LevelPlayTimer >= rc->interstitialTimeInterval) ads.ShowInterstitial();
}

Routine KestovaManager::BannerRoutine() {
    co_await Wait(4);
    AdService& ads = Services::ads();
    // There is no retry: if the service has not started after the four seconds, this request ends
    // without a banner.
    if (!ads.IsStarted()) co_return;
    ads.LoadBanner();
    ads.ShowBanner();
    co_await Wait(1);
}

void KestovaManager::DisableAllAds() {
    Services::ads().DestroyBanner();
}

void KestovaManager::ResetDefault() {
    SaveStore::SetFloat(SaveKeys::UpwardDistance, 15);
    SaveStore::SetFloat(SaveKeys::ForwardDistance, 12);
    SaveStore::SetFloat(SaveKeys::RightDistance, 0);
    SaveStore::SetFloat(SaveKeys::RotationXValue, 50);
    SaveStore::SetFloat(SaveKeys::RotationYValue, 0);
    // The reload comes after the writes, so the new scene finds the defaults already stored.
    SceneManager::LoadScene(1);
}

void KestovaManager::GreenScreenOpen() {
    SetFogColor(kGreenScreenColor);
    // Zero scale hides the buildings while the object stays active, so GreenScreenClose can look
    // it up by the same name and bring it back.
    if (Scene* s = gameObject()->scene())
        if (GameObject* buildings = s->Find("Buildings"))
            buildings->transform().SetLocalScale(Vector3(0, 0, 0));
    if (buttonGreenScreenOn) buttonGreenScreenOn->SetActive(true);
    if (buttonGreenScreenOff) buttonGreenScreenOff->SetActive(false);
}

void KestovaManager::GreenScreenClose() {
    SetFogColor(kFogColor);
    // The scale is set to 1 on each axis, not to a remembered value, so "Buildings" has to be
    // authored at scale 1.
    if (Scene* s = gameObject()->scene())
        if (GameObject* buildings = s->Find("Buildings"))
            buildings->transform().SetLocalScale(Vector3(1, 1, 1));
    if (buttonGreenScreenOn) buttonGreenScreenOn->SetActive(false);
    if (buttonGreenScreenOff) buttonGreenScreenOff->SetActive(true);
}

// The height fog of the scenery takes its colour from the first material of the "VerticalFog"
// object's renderer.
void KestovaManager::SetFogColor(const Color& color) {
    Scene* s = gameObject()->scene();
    GameObject* fog = s ? s->Find("VerticalFog") : nullptr;
    if (!fog) return;
    if (MeshRenderer* renderer = fog->GetComponent<MeshRenderer>())
        renderer->material().color = color;
}

void KestovaManager::VibrationType(VibrateTypes hapticTypes) {
    // A request during the cooldown is dropped, not queued, and does not extend it: of calls at 0,
    // 0.03 and 0.1 s, the second is lost and the third plays. A save without the setting counts as
    // vibration off.
    if (SaveStore::GetInt(SaveKeys::Vibration, 0) == 0 || !_canVibrate) return;
    Invoke([this] { SetVibrate(); }, kVibrateCooldown);
    _canVibrate = false;
    Services::haptics().Play(PatternOf(hapticTypes));
}

void KestovaManager::SetVibrate() {
    _canVibrate = true;
}

void KestovaManager::GameStateEvent(EventTypes eventType, int activeLevel) {
    AnalyticsService& analytics = Services::analytics();
    switch (eventType) {
        case EventTypes::Start:
            analytics.LevelEvent(LevelEventKind::Started, activeLevel);
            break;
        case EventTypes::Complete:
            analytics.LevelEvent(LevelEventKind::Completed, activeLevel);
            break;
        case EventTypes::Fail:
            analytics.LevelEvent(LevelEventKind::Failed, activeLevel);
            break;
    }
}

}  // namespace hl
