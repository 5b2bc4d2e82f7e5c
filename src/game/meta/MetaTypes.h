#pragma once
#include "platform/core/TypeInfo.h"

namespace hl {

// Meta-game: the user-interface manager.
void RegisterMetaTypes(TypeRegistry& registry);

}  // namespace hl
