#include "game/combat/CombatTypes.h"

#include "platform/core/Reflect.h"

namespace hl {

void RegisterCombatTypes(TypeRegistry&) {}

}  // namespace hl
