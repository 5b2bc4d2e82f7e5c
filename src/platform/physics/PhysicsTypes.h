#pragma once
// Registers the physics components, their fields and enumerations for data files and dumps.
#include "platform/core/TypeInfo.h"

namespace hl {

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace hl
