#pragma once
#include "platform/core/TypeInfo.h"

namespace hl {

// Weapons and crowd members: members, pools, bullets and explosions.
void RegisterCombatTypes(TypeRegistry& registry);

}  // namespace hl
