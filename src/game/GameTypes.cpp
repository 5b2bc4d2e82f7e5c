#include "game/GameTypes.h"

#include "game/combat/CombatTypes.h"
#include "game/crowd/CrowdTypes.h"
#include "game/flow/FlowTypes.h"

namespace hl {

void RegisterGameTypes(TypeRegistry& registry) {
    RegisterFlowTypes(registry);
    RegisterCrowdTypes(registry);
    RegisterCombatTypes(registry);
}

}  // namespace hl
