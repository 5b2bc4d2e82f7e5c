#include "game/flow/FlowTypes.h"

#include "platform/core/Reflect.h"

namespace hl {

void RegisterFlowTypes(TypeRegistry&) {}

}  // namespace hl
