#pragma once
#include "platform/core/TypeInfo.h"

namespace hl {

// Services: the ads and haptics manager, the ad revenue reports and the sound effects.
void RegisterServicesTypes(TypeRegistry& registry);

}  // namespace hl
