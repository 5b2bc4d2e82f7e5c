#pragma once
#include "platform/core/TypeInfo.h"

namespace hl {

// Registers every game component type, subsystem by subsystem, and the level item kinds.
void RegisterGameTypes(TypeRegistry& registry);

}  // namespace hl
