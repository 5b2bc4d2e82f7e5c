#include "game/services/ServicesTypes.h"

#include "game/services/ControllerFirebase.h"
#include "game/services/KestovaManager.h"
#include "game/services/SFXMenager.h"
#include "platform/core/Reflect.h"

namespace hl {

void RegisterServicesTypes(TypeRegistry& registry) {
    registry.Enum<AdvertisingTypes>("AdvertisingTypes",
                                    {{"Banner", AdvertisingTypes::Banner},
                                     {"Interstitial", AdvertisingTypes::Interstitial},
                                     {"RewardedAds", AdvertisingTypes::RewardedAds}});
    registry.Enum<VibrateTypes>("VibrateTypes", {{"Light", VibrateTypes::Light},
                                                 {"Medium", VibrateTypes::Medium},
                                                 {"Heavy", VibrateTypes::Heavy},
                                                 {"Rigid", VibrateTypes::Rigid},
                                                 {"Soft", VibrateTypes::Soft},
                                                 {"Fail", VibrateTypes::Fail},
                                                 {"Success", VibrateTypes::Success}});
    registry.Enum<EventTypes>("EventTypes", {{"Start", EventTypes::Start},
                                             {"Complete", EventTypes::Complete},
                                             {"Fail", EventTypes::Fail}});

    // After the game manager's first-run defaults (-50), before the shop and upgrade readers.
    registry.Type<KestovaManager>("KestovaManager")
        .Order(-40)
        .Field("testMode", &KestovaManager::testMode)
        .Field("isCreativeBuild", &KestovaManager::isCreativeBuild)
        .Field("buttonCreativePanel", &KestovaManager::buttonCreativePanel)
        .Field("buttonGreenScreenOn", &KestovaManager::buttonGreenScreenOn)
        .Field("buttonGreenScreenOff", &KestovaManager::buttonGreenScreenOff)
        .Field("firebaseController", &KestovaManager::firebaseController)
        .Method("VibrationType", &KestovaManager::VibrationType)
        .Method("ShowInterstitialAndBannerAds", &KestovaManager::ShowInterstitialAndBannerAds)
        .Method("DisableAllAds", &KestovaManager::DisableAllAds)
        .Method("ResetDefault", &KestovaManager::ResetDefault)
        .Method("GreenScreenOpen", &KestovaManager::GreenScreenOpen)
        .Method("GreenScreenClose", &KestovaManager::GreenScreenClose);

    registry.Type<ControllerFirebase>("ControllerFirebase");

    registry.Type<SFXMenager>("SFXMenager")
        .Field("SoundList", &SFXMenager::SoundList)
        .Field("SFXSource", &SFXMenager::SFXSource)
        .Method("PlayCorrectSound", &SFXMenager::PlayCorrectSound)
        .Method("PlayFailSound", &SFXMenager::PlayFailSound)
        .Method("PlayWinnerSound", &SFXMenager::PlayWinnerSound)
        .Method("PlayCarCrashSound", &SFXMenager::PlayCarCrashSound)
        .Method("PlayClickSound", &SFXMenager::PlayClickSound)
        .Method("PlayLevelStartSound", &SFXMenager::PlayLevelStartSound)
        .Method("PlayLevelFailSound", &SFXMenager::PlayLevelFailSound)
        .Method("PlayHitSound", &SFXMenager::PlayHitSound)
        .Method("PlayZombieDeathSound", &SFXMenager::PlayZombieDeathSound)
        .Method("PlayExplosionSound", &SFXMenager::PlayExplosionSound)
        .Method("PlayPickupSound", &SFXMenager::PlayPickupSound)
        .Method("PlayJoinSound", &SFXMenager::PlayJoinSound)
        .Method("PlayTrapDeathSound", &SFXMenager::PlayTrapDeathSound)
        .Method("PlayCoinSound", &SFXMenager::PlayCoinSound)
        .Method("PlayPayoutSound", &SFXMenager::PlayPayoutSound)
        .Method("PlayRefusalSound", &SFXMenager::PlayRefusalSound)
        .Method("PlayShotSound", &SFXMenager::PlayShotSound);
}

}  // namespace hl
