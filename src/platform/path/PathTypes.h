#pragma once
// Registers the path components and enumerations for data files.
#include "platform/core/TypeInfo.h"

namespace hl {

// PathCreator ("points", "closed") and EndOfPathInstruction ("Loop", "Reverse", "Stop").
void RegisterPathTypes(TypeRegistry& registry);

}  // namespace hl
