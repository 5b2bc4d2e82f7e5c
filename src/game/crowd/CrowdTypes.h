#pragma once
#include "platform/core/TypeInfo.h"

namespace hl {

// The player crowd: its movement, roster, touch steering and camera.
void RegisterCrowdTypes(TypeRegistry& registry);

}  // namespace hl
