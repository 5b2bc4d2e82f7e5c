#include "game/enemies/EnemiesTypes.h"

#include "game/enemies/Enemy.h"
#include "platform/core/Reflect.h"

namespace hl {

void RegisterEnemiesTypes(TypeRegistry& registry) {
    registry.Enum<EnemyType>("EnemyType", {{"Normal", EnemyType::Normal},
                                           {"Big", EnemyType::Big},
                                           {"Boss", EnemyType::Boss},
                                           {"Bomber", EnemyType::Bomber},
                                           {"Ninja", EnemyType::Ninja}});
}

}  // namespace hl
