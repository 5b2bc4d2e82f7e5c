#include "game/crowd/CrowdTypes.h"

#include "platform/core/Reflect.h"

namespace hl {

void RegisterCrowdTypes(TypeRegistry&) {}

}  // namespace hl
