#pragma once
#include "platform/core/TypeInfo.h"

namespace hl {

// Registers the navigation components (NavMeshAgent, NavGround, NavObstacle) and their fields.
void RegisterNavTypes(TypeRegistry& registry);

}  // namespace hl
