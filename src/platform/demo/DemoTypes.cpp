#include "platform/demo/DemoTypes.h"

#include "platform/core/Reflect.h"
#include "platform/demo/Spawner.h"
#include "platform/demo/Spin.h"

namespace hl {

void RegisterDemoTypes(TypeRegistry& registry) {
    registry.Type<Spin>("Spin").Field("degreesPerSecond", &Spin::degreesPerSecond);
    registry.Type<Spawner>("Spawner")
        .Field("prefab", &Spawner::prefab)
        .Field("interval", &Spawner::interval)
        .Field("lifetime", &Spawner::lifetime)
        .Field("spread", &Spawner::spread)
        .Field("spawned", &Spawner::spawned)
        .Method("SpawnNow", &Spawner::SpawnNow)
        .Method("SetInterval", &Spawner::SetInterval);
}

}  // namespace hl
