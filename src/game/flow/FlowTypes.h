#pragma once
#include "platform/core/TypeInfo.h"

namespace hl {

// Game flow and progress: the game manager, the level controller, remote values.
void RegisterFlowTypes(TypeRegistry& registry);

}  // namespace hl
