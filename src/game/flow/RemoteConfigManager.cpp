#include "game/flow/RemoteConfigManager.h"

#include <optional>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/Services.h"

namespace hl {

namespace {

// A key the service holds replaces the field, even with an unreadable text (which reads as
// the type's zero); an absent key keeps the scene's default.
void Read(const RemoteConfig& rc, std::string_view key, std::string& field) {
    if (std::optional<std::string> text = rc.GetText(key)) field = *text;
}

void Read(const RemoteConfig& rc, std::string_view key, int& field) {
    if (rc.GetText(key)) field = rc.GetInt(key, 0);
}

void Read(const RemoteConfig& rc, std::string_view key, float& field) {
    if (rc.GetText(key)) field = rc.GetFloat(key, 0.0f);
}

void Read(const RemoteConfig& rc, std::string_view key, bool& field) {
    if (rc.GetText(key)) field = rc.GetBool(key, false);
}

// Values whose readers divide by them, scale by them or charge them: a remote value out of range
// is a configuration error, so the scene's default stays (or 1 if the scene's is out of range
// too).
template <class T>
void ReadChecked(const RemoteConfig& rc, std::string_view key, T& field, bool (*sane)(T)) {
    const T sceneValue = field;
    Read(rc, key, field);
    if (sane(field)) return;
    Log::Warning(std::string("remote value ") + std::string(key) + " out of range, using " +
                 (sane(sceneValue) ? "the scene's default" : "1"));
    field = sane(sceneValue) ? sceneValue : T(1);
}

bool AtLeastOne(int v) {
    return v >= 1;
}
// Ten times slower fire and faster zombies is past playable; far beyond it the crowd never
// fires and the level never ends.
bool PlayableDifficulty(float v) {
    return v > 0 && v <= 10;
}
// A longer wait would leave the player on the claim panel with no way on but a video.
bool ShortDelay(float v) {
    return v >= 0 && v <= 10;
}
// A negative price pays the player for buying, a negative reward charges for watching.
bool NotNegative(int v) {
    return v >= 0;
}

}  // namespace

void RemoteConfigManager::Awake() {
    Instance = this;
}

void RemoteConfigManager::Start() {
    GetDataFromQuorvel();
}

void RemoteConfigManager::GetDataFromQuorvel() {
    const RemoteConfig& rc = Services::remoteConfig();
    Read(rc, "Manpower_Upgrade_Prices", manPowerCostArray);
    Read(rc, "Boss_Upgrade_Prices", bossCostArray);
    Read(rc, "Earn_Upgrade_Prices", earnCostArray);
    Read(rc, "Progression_Weapon_Order", progressionWeaponOrder);
    ReadChecked(rc, "Random_Unlock_Cost", randomUnlockCost, &NotNegative);
    ReadChecked(rc, "Game_Difficulty", gameDifficulty, &PlayableDifficulty);
    ReadChecked(rc, "Shop_Reward_Money", shopRewardMoney, &NotNegative);
    Read(rc, "Success_Earning_Value", successEarnValue);
    ReadChecked(rc, "Progression_Rate", progressionRate, &AtLeastOne);
    Read(rc, "Fail_Earning_Value", failEarnValue);
    Read(rc, "Upgrade_Button_State", upgradeAvailable);
    Read(rc, "Vertical_Movement", verticalMovement);
    Read(rc, "Interstitial_start_level", interstitialStartLevel);
    Read(rc, "Interstitial_before_levelCompleted", interstitialBeforeLevelCompleted);
    Read(rc, "Characters_Scaling_System", isScalingSystem);
    Read(rc, "Interstitial_time_interval", interstitialTimeInterval);
    Read(rc, "Interstitial_before_RW", interstitialBeforeRwTimeInterval);
    ReadChecked(rc, "Get_button_delay", getButtonDelay, &ShortDelay);
    Read(rc, "Interstitial_Type", interstitialType);
}

}  // namespace hl
