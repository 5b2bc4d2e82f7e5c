/*
 * Registers the service components, their enumerations and their callable methods under string
 * names, so that data can set fields and scripted events can call methods. The RecordParam
 * specialization describes how an AdImpression is assembled from a list of arguments. It has to
 * stand before RegisterServicesTypes, because C++ requires a specialization to be declared before
 * the use that would otherwise instantiate the general template.
 */
#include "game/services/ServicesTypes.h"

#include "game/services/ControllerFirebase.h"
#include "game/services/KestovaManager.h"
#include "game/services/MusicPlayer.h"
#include "game/services/SFXMenager.h"
#include "platform/core/Reflect.h"

namespace hl {

// An ad impression as the network reports it, for a scripted impression event.
template <>
struct RecordParam<AdImpression> {
    // The order of this list is the contract with From, which reads by position: revenue is the
    // fourth member and is read from items[3]. Inserting or moving a member means renumbering From
    // as well. Revenue is also the one member with the extra true, matching the one test of given
    // below.
    static std::vector<RecordMember> Members() {
        const FieldType* text = &FieldTypeOf<std::string>();
        return {{"networkName", text}, {"adUnitName", text},
                {"format", text},      {"revenue", &FieldTypeOf<float>(), true},
                {"currency", text},    {"precision", text}};
    }
    static AdImpression From(const Arg& a) {
        AdImpression d;
        d.networkName = a.items[0].s;
        d.adUnitName = a.items[1].s;
        d.format = a.items[2].s;
        // An omitted revenue leaves the field unset instead of storing 0. OnImpressionTrackedEvent
        // then supplies 0.0 itself, while a scripted 0.5 is logged as 0.5.
        if (a.items[3].given) d.revenue = a.items[3].f;
        d.currency = a.items[4].s;
        d.precision = a.items[5].s;
        return d;
    }
};

void RegisterServicesTypes(TypeRegistry& registry) {
    // The strings are the names that data uses, so renaming one breaks the data that mentions it,
    // even though the C++ still compiles.
    registry.Enum<RewardedResult>("RewardedResult", {{"Finished", RewardedResult::Finished},
                                                     {"Skipped", RewardedResult::Skipped},
                                                     {"Failed", RewardedResult::Failed}});

    // RewardedAds has no effect when passed to ShowInterstitialAndBannerAds, which serves the
    // other two values; rewarded videos are requested through ShowAds.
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
    // These select the event that GameStateEvent sends: Start becomes Started, Complete becomes
    // Completed and Fail becomes Failed.
    registry.Enum<EventTypes>("EventTypes", {{"Start", EventTypes::Start},
                                             {"Complete", EventTypes::Complete},
                                             {"Fail", EventTypes::Fail}});

    // The ad unit lists and the haptics cooldown flag are private and not registered, so data
    // cannot set them; the units come from the service configuration in Awake. The three ad
    // service callbacks are registered as methods, which lets a scripted event play the service's
    // part: RewardedAdResultCallback with Finished passes 1 to the stored callback without a video
    // being shown.
    registry.Type<KestovaManager>("KestovaManager")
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
        .Method("GreenScreenClose", &KestovaManager::GreenScreenClose)
        .Method("ShowAds", &KestovaManager::ShowAds)
        .Method("GameStateEvent", &KestovaManager::GameStateEvent)
        .Method("RewardedAdResultCallback", &KestovaManager::RewardedAdResultCallback)
        .Method("InterstitialExpiredCallback", &KestovaManager::InterstitialExpiredCallback)
        .Method("SDKInitialized", &KestovaManager::SDKInitialized);

    // The second parameter of this method is the AdImpression that RecordParam above builds from
    // scripted values.
    registry.Type<ControllerFirebase>("ControllerFirebase")
        .Method("OnImpressionTrackedEvent", &ControllerFirebase::OnImpressionTrackedEvent);

    // SoundList is filled from data, and its order must match the index constants of the class:
    // the entry at index 17, the eighteenth, is the shot of weapon 0.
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

    // No methods are registered because playback is driven by Update, which polls the sound
    // setting and the pause state.
    registry.Type<MusicPlayer>("MusicPlayer").Field("MusicSource", &MusicPlayer::MusicSource);
}

}  // namespace hl
