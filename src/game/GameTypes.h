#pragma once
#include "platform/core/TypeInfo.h"

namespace hl {

// Registers every game component type, subsystem by subsystem.
void RegisterGameTypes(TypeRegistry& registry);

}  // namespace hl
