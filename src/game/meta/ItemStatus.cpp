/*
 * Converts item statuses to their stored names and back through one table; an out-of-range status
 * reads as "Locked".
 */
#include "game/meta/ItemStatus.h"

#include <array>

namespace hl {

namespace {

// Indexed by the enum's value, so the order must match ItemStatus.
constexpr std::array<std::string_view, 4> kNames{"Locked", "Unlocked", "Obtained", "Selected"};

}  // namespace

std::string_view ItemStatusName(ItemStatus status) {
    const auto i = static_cast<size_t>(status);
    return i < kNames.size() ? kNames[i] : kNames[0];
}

ItemStatus ParseItemStatus(std::string_view text, ItemStatus fallback) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (text == kNames[i]) return static_cast<ItemStatus>(i);
    return fallback;
}

}  // namespace hl
