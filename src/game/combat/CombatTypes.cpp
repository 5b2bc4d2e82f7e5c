#include "game/combat/CombatTypes.h"

#include "game/combat/PoolController.h"
#include "platform/core/Reflect.h"

namespace hl {

void RegisterCombatTypes(TypeRegistry& registry) {
    registry.Type<PoolController>("PoolController")
        .Field("bulletPool", &PoolController::bulletPool)
        .Field("bulletExplosionPool", &PoolController::bulletExplosionPool)
        .Field("zombiePool", &PoolController::zombiePool)
        .Field("characterPool", &PoolController::characterPool);
}

}  // namespace hl
