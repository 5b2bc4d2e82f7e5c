#pragma once
#include "platform/core/TypeInfo.h"

namespace hl {

// Services: the ads and haptics manager.
void RegisterServicesTypes(TypeRegistry& registry);

}  // namespace hl
