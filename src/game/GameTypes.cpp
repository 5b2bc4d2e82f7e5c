/*
 * Passes the caller's registry to each subsystem in turn for its component types, while the
 * layers, art and level kinds are registered without it.
 */
#include "game/GameTypes.h"

#include "game/GameLayers.h"
#include "game/art/GameArt.h"
#include "game/combat/CombatTypes.h"
#include "game/crowd/CrowdTypes.h"
#include "game/enemies/EnemiesTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/level/LevelKinds.h"
#include "game/meta/MetaTypes.h"
#include "game/meta/ShopTypes.h"
#include "game/props/PropsTypes.h"
#include "game/services/ServicesTypes.h"

namespace hl {

void RegisterGameTypes(TypeRegistry& registry) {
    // The names that data and drawing look up: the layers and the art.
    RegisterGameLayers();
    RegisterGameArt();
    RegisterFlowTypes(registry);
    RegisterCrowdTypes(registry);
    RegisterCombatTypes(registry);
    RegisterEnemiesTypes(registry);
    RegisterPropsTypes(registry);
    RegisterMetaTypes(registry);
    RegisterShopTypes(registry);
    RegisterServicesTypes(registry);
    // The level kinds have a registry of their own, which lets the level fuzzer register them
    // without the component types.
    RegisterLevelKinds(LevelKindRegistry::Get());
}

}  // namespace hl
