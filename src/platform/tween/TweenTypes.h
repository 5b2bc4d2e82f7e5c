#pragma once
#include "platform/core/TypeInfo.h"

namespace hl {

// Registers the tween enumerations (Ease, RotateMode) so data files can name them.
void RegisterTweenTypes(TypeRegistry& registry);

}  // namespace hl
