#pragma once
#include "platform/core/TypeInfo.h"

namespace hl {

// The game's start-up: its layer names and art, every component type, subsystem by
// subsystem, and the level item kinds.
void RegisterGameTypes(TypeRegistry& registry);

}  // namespace hl
