#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/services/Ads.h"

namespace hl {

enum class AdvertisingTypes : int { Banner = 0, Interstitial = 1, RewardedAds = 2 };
enum class VibrateTypes : int {
    Light = 0,
    Medium = 1,
    Heavy = 2,
    Rigid = 3,
    Soft = 4,
    Fail = 5,
    Success = 6
};
enum class EventTypes : int { Start = 0, Complete = 1, Fail = 2 };

// The game's door to the ad and haptics services and the level analytics events: paces
// interstitials, shows the banner a few seconds after each scene load, routes rewarded results
// to whoever asked, and drops haptics closer than 0.05 s to the previous one.
class KestovaManager final : public Component {
  public:
    // Rewarded result: 1 grant, 0 do not grant. Never called when no video is available.
    using AdsCallDelegate = std::function<void(int val)>;

    static inline ObjectRef<KestovaManager> instance;
    static constexpr float kVibrateCooldown = 0.05f;  // [s]

    bool testMode = false;         // grants every rewarded request at once, shows no ads
    bool isCreativeBuild = false;  // promotional footage: gold and every item, no ads
    ObjectRef<GameObject> buttonCreativePanel;
    ObjectRef<GameObject> buttonGreenScreenOn;
    ObjectRef<GameObject> buttonGreenScreenOff;
    ObjectRef<GameObject> firebaseController;  // shown once the ad service has started

    // A creative build stores its gold and grants every item here, at creation: on a fresh
    // install the first-run defaults that follow on the first frame set the gold back to 0,
    // so the gold shows from the second load on.
    void Awake() override;

    void ShowAds(AdvertisingTypes adsTypes, AdsCallDelegate adsAfterMethod);
    void ShowInterstitialAndBannerAds(AdvertisingTypes adsTypes);
    void VibrationType(VibrateTypes hapticTypes);
    // Level event for the 1-based level number.
    static void GameStateEvent(EventTypes eventType, int activeLevel);
    void DisableAllAds();

    // Creative-build controls: the camera tuning back to its defaults (then a reload), and the
    // green screen that hides the scenery behind a flat green fog.
    void ResetDefault();
    void GreenScreenOpen();
    void GreenScreenClose();

    // Ad service callbacks.
    void SDKInitialized(const std::string& s);
    void RewardedAdResultCallback(RewardedResult result);
    void InterstitialExpiredCallback();

    bool canVibrate() const { return _canVibrate; }

    // The tint of the "VerticalFog" scenery's fog outside the green screen.
    static constexpr Color kFogColor{131 / 255.0f, 210 / 255.0f, 1.0f, 1.0f};
    static constexpr Color kGreenScreenColor{0, 1, 0, 1};

  private:
    Routine BannerRoutine();
    void SetFogColor(const Color& color);
    void SetVibrate();

    std::vector<std::string> _bannerAdUnits;
    std::vector<std::string> _interstitialAdUnits;
    std::vector<std::string> _rewardedVideoAdUnits;
    AdsCallDelegate _setAdsReward;
    bool _canVibrate = true;
    RoutineHandle bannerCor;
};

}  // namespace hl
