#pragma once
#include "platform/core/TypeInfo.h"

namespace hl {

// Zombies and their spawners.
void RegisterEnemiesTypes(TypeRegistry& registry);

}  // namespace hl
