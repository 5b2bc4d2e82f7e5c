#pragma once
// The stored values whose range the game relies on, read as the game may use them. A value the
// game never writes (a hand-edited or damaged save) is used as the nearest valid one, or as the
// key's default for an unknown item status, and noted once per run on stderr; the store itself
// keeps what it holds until the game writes the key again.
#include <string_view>

#include "game/meta/ItemStatus.h"

namespace hl::StoredValues {

inline constexpr int kMinUpgradeLevel = 1;
inline constexpr int kMaxUpgradeLevel = 20;
// Levels won. A million levels of about a minute is years of play; well below it, every sum
// with the level number (shown number, earnings, counter + 1) stays inside int.
inline constexpr int kMaxLevelCounter = 999'999;

// "upgrade<index>_level" in [1, 20]; absentValue when the key is absent (1 for the upgrades
// and the crowd, 0 for the earnings).
int UpgradeLevel(int index, int absentValue = 1);
// "LevelCounter" in [0, kMaxLevelCounter]; 0 when absent.
int LevelCounter();
// "GoldCounter" in [0, int maximum]; 0 when absent.
int Gold();
// "WeaponItem_<index>" (default "Locked") and "CharacterItem_<index>" (default "Unlocked").
ItemStatus WeaponStatus(int index);
ItemStatus CharacterStatus(int index);

}  // namespace hl::StoredValues
