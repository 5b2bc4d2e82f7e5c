#pragma once
#include <string_view>

namespace hl {

// Where one shop item stands for the player. Stored by name ("Locked", ...), never by number.
enum class ItemStatus : int { Locked = 0, Unlocked = 1, Obtained = 2, Selected = 3 };

std::string_view ItemStatusName(ItemStatus status);
// The status named by text; fallback for anything else (a value the game never writes).
ItemStatus ParseItemStatus(std::string_view text, ItemStatus fallback);

}  // namespace hl
