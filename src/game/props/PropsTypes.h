#pragma once
#include "platform/core/TypeInfo.h"

namespace hl {

// Traps and props: pits and floor buttons, fire walls, moving hazards, small props.
void RegisterPropsTypes(TypeRegistry& registry);

}  // namespace hl
