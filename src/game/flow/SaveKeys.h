#pragma once
// Names of the keys the game keeps in the persistent store, with their defaults where every
// reader agrees on one. Components read a key when they need it and write it when it changes.
#include <string>
#include <string_view>

namespace hl::SaveKeys {

// Levels won so far = the 0-based number of the next level. Its absence marks a first run.
inline constexpr std::string_view LevelCounter = "LevelCounter";
inline constexpr std::string_view GoldCounter = "GoldCounter";
// Upgrade levels [1, 20]: 0 manpower, 1 income, 2 boss.
inline constexpr std::string_view Upgrade0Level = "upgrade0_level";
inline constexpr std::string_view Upgrade1Level = "upgrade1_level";
inline constexpr std::string_view Upgrade2Level = "upgrade2_level";
inline std::string UpgradeLevel(int index) {
    return "upgrade" + std::to_string(index) + "_level";
}
// 1: that upgrade was granted for a video since the last won level.
inline constexpr std::string_view FreeUpgradeReward0 = "Free_Upgrade_wReward0";
inline constexpr std::string_view FreeUpgradeReward1 = "Free_Upgrade_wReward1";
inline constexpr std::string_view FreeUpgradeReward2 = "Free_Upgrade_wReward2";
// Settings, 0 or 1; an absent key counts as off.
inline constexpr std::string_view Sound = "Sound";
inline constexpr std::string_view Vibration = "Vibration";
inline constexpr std::string_view SelectedWeaponItem = "SelectedWeaponItem";
inline constexpr std::string_view SelectedCharacterItem = "SelectedCharacterItem";
inline constexpr std::string_view IsRateShow = "isRateShow";
inline constexpr std::string_view IsCreativeLoaded = "isCreativeLoaded";
// 1 once the player has steered the crowd with a drag: the first-time hint shows no more.
inline constexpr std::string_view IsDragHintDone = "isDragHintDone";
// Camera tuning of the creative build.
inline constexpr std::string_view UpwardDistance = "upwardDistance";
inline constexpr std::string_view ForwardDistance = "forwardDistance";
inline constexpr std::string_view RightDistance = "rightDistance";
inline constexpr std::string_view RotationXValue = "rotationXValue";
inline constexpr std::string_view RotationYValue = "rotationYValue";

// Shop item statuses, stored by name.
inline constexpr std::string_view StatusLocked = "Locked";
inline constexpr std::string_view StatusUnlocked = "Unlocked";
inline constexpr std::string_view StatusObtained = "Obtained";
inline constexpr std::string_view StatusSelected = "Selected";

// Status of weapon `index` (absent: "Locked").
inline std::string WeaponItem(int index) {
    return "WeaponItem_" + std::to_string(index);
}
// Status of character set `index` (absent: "Unlocked").
inline std::string CharacterItem(int index) {
    return "CharacterItem_" + std::to_string(index);
}
// 1: weapon `index` has been offered on the track as new.
inline std::string NewStatus(int index) {
    return "NewStatus_" + std::to_string(index);
}
// 1: the pickup object of that name has shown its new-weapon marker.
inline std::string PickupNewStatus(std::string_view pickupName) {
    return std::string(pickupName) + "NewStatus";
}

}  // namespace hl::SaveKeys
