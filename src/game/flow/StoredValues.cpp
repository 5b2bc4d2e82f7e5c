/*
 * Turns raw saved integers and item status names into values within the range the game relies on.
 * Integer readers share one clamping helper and status readers share one parsing helper, each
 * passing its own key and default. A stored value that had to be replaced is logged, and nothing
 * here writes to the store.
 */
#include "game/flow/StoredValues.h"

#include <algorithm>
#include <climits>
#include <string>

#include "game/flow/SaveKeys.h"
#include "platform/core/Log.h"
#include "platform/store/SaveStore.h"

namespace hl::StoredValues {

namespace {

void Note(std::string_view key, const std::string& stored, const std::string& used) {
    Log::WarningOnce("saved value " + std::string(key) + " = " + stored +
                     " is outside what the game writes; using " + used);
}

int IntIn(std::string_view key, int absentValue, int min, int max) {
    // An absent key returns absentValue before the clamp, so a caller may ask for 0 although the
    // lowest upgrade level is 1.
    if (!SaveStore::HasKey(key)) return absentValue;
    const int stored = SaveStore::GetInt(key, absentValue);
    const int used = std::clamp(stored, min, max);
    if (used != stored) Note(key, std::to_string(stored), std::to_string(used));
    return used;
}

ItemStatus StatusOf(const std::string& key, ItemStatus absentValue) {
    const std::string fallback(ItemStatusName(absentValue));
    const std::string stored = SaveStore::GetString(key, fallback);
    const ItemStatus status = ParseItemStatus(stored, absentValue);
    // Turning the parsed status back into a name exposes an unknown text: it parses to
    // absentValue, whose name differs. An absent key reads as the fallback itself and is not
    // noted.
    if (ItemStatusName(status) != stored) Note(key, '"' + stored + '"', '"' + fallback + '"');
    return status;
}

}  // namespace

int UpgradeLevel(int index, int absentValue) {
    return IntIn(SaveKeys::UpgradeLevel(index), absentValue, kMinUpgradeLevel, kMaxUpgradeLevel);
}

int LevelCounter() {
    return IntIn(SaveKeys::LevelCounter, 0, 0, kMaxLevelCounter);
}

int Gold() {
    return IntIn(SaveKeys::GoldCounter, 0, 0, INT_MAX);
}

ItemStatus WeaponStatus(int index) {
    return StatusOf(SaveKeys::WeaponItem(index), ItemStatus::Locked);
}

ItemStatus CharacterStatus(int index) {
    return StatusOf(SaveKeys::CharacterItem(index), ItemStatus::Unlocked);
}

}  // namespace hl::StoredValues
