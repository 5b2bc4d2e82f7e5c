#include "game/services/ServicesTypes.h"

#include "game/services/KestovaManager.h"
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

    registry.Type<KestovaManager>("KestovaManager")
        .Field("testMode", &KestovaManager::testMode)
        .Field("isCreativeBuild", &KestovaManager::isCreativeBuild)
        .Field("buttonCreativePanel", &KestovaManager::buttonCreativePanel)
        .Field("buttonGreenScreenOn", &KestovaManager::buttonGreenScreenOn)
        .Field("buttonGreenScreenOff", &KestovaManager::buttonGreenScreenOff)
        .Field("firebaseController", &KestovaManager::firebaseController)
        .Method("VibrationType", &KestovaManager::VibrationType)
        .Method("ShowInterstitialAndBannerAds", &KestovaManager::ShowInterstitialAndBannerAds)
        .Method("DisableAllAds", &KestovaManager::DisableAllAds);
}

}  // namespace hl
