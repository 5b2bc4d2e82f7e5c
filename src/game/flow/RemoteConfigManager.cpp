#include "game/flow/RemoteConfigManager.h"

#include <cstdio>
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

std::string Shown(int v) {
    return std::to_string(v);
}
std::string Shown(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// Values that would break the game (a division by zero, a level that can never end, a price
// that pays the player) are refused: the scene's value stays, or 1 when the scene's would break
// it too. Any other value is the operator's choice, however unusual. A refusal is said once per
// run: the same remote values come back with every level.
template <class T>
void ReadChecked(const RemoteConfig& rc, std::string_view key, T& field, bool (*sane)(T),
                 const std::string& needs) {
    const T sceneValue = field;
    const std::optional<std::string> text = rc.GetText(key);
    Read(rc, key, field);
    if (sane(field)) return;
    field = sane(sceneValue) ? sceneValue : T(1);
    const std::string refused =
        text ? "remote value " + std::string(key) + " \"" + *text + "\""
             : "the scene's value " + Shown(sceneValue) + " for " + std::string(key);
    Log::WarningOnce(refused + " refused (" + needs + "); using " +
                     (sane(sceneValue) ? "the scene's value " : "") + Shown(field));
}

bool AtLeastOne(int v) {
    return v >= 1;
}
bool Playable(float v) {
    return v > 0 && v <= RemoteConfigManager::kMaxGameDifficulty;
}
bool NotNegative(float v) {
    return v >= 0;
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
    ReadChecked(rc, "Random_Unlock_Cost", randomUnlockCost, &NotNegative, "a price of 0 or more");
    ReadChecked(rc, "Game_Difficulty", gameDifficulty, &Playable,
                "a difficulty above 0 and at most " + Shown(kMaxGameDifficulty));
    ReadChecked(rc, "Shop_Reward_Money", shopRewardMoney, &NotNegative, "a reward of 0 or more");
    Read(rc, "Success_Earning_Value", successEarnValue);
    ReadChecked(rc, "Progression_Rate", progressionRate, &AtLeastOne,
                "a whole number of 1 or more");
    Read(rc, "Fail_Earning_Value", failEarnValue);
    Read(rc, "Upgrade_Button_State", upgradeAvailable);
    Read(rc, "Vertical_Movement", verticalMovement);
    Read(rc, "Interstitial_start_level", interstitialStartLevel);
    Read(rc, "Interstitial_before_levelCompleted", interstitialBeforeLevelCompleted);
    Read(rc, "Characters_Scaling_System", isScalingSystem);
    Read(rc, "Interstitial_time_interval", interstitialTimeInterval);
    Read(rc, "Interstitial_before_RW", interstitialBeforeRwTimeInterval);
    ReadChecked(rc, "Get_button_delay", getButtonDelay, &NotNegative, "a delay of 0 s or more");
    Read(rc, "Interstitial_Type", interstitialType);
}

}  // namespace hl
