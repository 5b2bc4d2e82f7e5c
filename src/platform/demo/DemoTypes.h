#pragma once
#include "platform/core/TypeInfo.h"

namespace hl {

// Registers the demo components (Spin, Spawner) that show the engine from data files.
void RegisterDemoTypes(TypeRegistry& registry);

}  // namespace hl
