#pragma once
#include "platform/core/TypeInfo.h"

namespace hl {

// Meta-game: the upgrades and the shop with its cells and item statuses.
void RegisterShopTypes(TypeRegistry& registry);

}  // namespace hl
