/*
 * Ties the demo components' names to their C++ types, and member names to pointers to members, so
 * that fields and methods can be reached by name. The strings stand apart from the C++ names:
 * renaming a member leaves its string as it was, while changing a string breaks the data that uses
 * it.
 */
#include "platform/demo/DemoTypes.h"

#include "platform/core/Reflect.h"
#include "platform/demo/Counter.h"
#include "platform/demo/Spawner.h"
#include "platform/demo/Spin.h"
#include "platform/demo/TriggerCounter.h"
#include "platform/demo/TweenOnStart.h"
#include "platform/demo/WalkTo.h"

namespace hl {

void RegisterDemoTypes(TypeRegistry& registry) {
    registry.Type<Spin>("Spin").Field("degreesPerSecond", &Spin::degreesPerSecond);
    // `spawned` is a result the component counts up itself, registered in the same way as the
    // settings. The private SpawnLoop is left out.
    registry.Type<Spawner>("Spawner")
        .Field("prefab", &Spawner::prefab)
        .Field("interval", &Spawner::interval)
        .Field("lifetime", &Spawner::lifetime)
        .Field("spread", &Spawner::spread)
        .Field("spawned", &Spawner::spawned)
        .Method("SpawnNow", &Spawner::SpawnNow)
        .Method("SetInterval", &Spawner::SetInterval);
    registry.Type<TweenOnStart>("TweenOnStart")
        .Field("moveTo", &TweenOnStart::moveTo)
        .Field("scaleTo", &TweenOnStart::scaleTo)
        .Field("duration", &TweenOnStart::duration)
        .Field("delay", &TweenOnStart::delay)
        .Field("ease", &TweenOnStart::ease)
        .Field("finished", &TweenOnStart::finished);
    registry.Type<TriggerCounter>("TriggerCounter")
        .Field("enters", &TriggerCounter::enters)
        .Field("lastName", &TriggerCounter::lastName);
    registry.Type<WalkTo>("WalkTo")
        .Field("target", &WalkTo::target)
        .Field("arriveDistance", &WalkTo::arriveDistance)
        .Field("arrived", &WalkTo::arrived);
    // Increment takes no argument and Add takes an int.
    registry.Type<Counter>("Counter")
        .Field("count", &Counter::count)
        .Method("Increment", &Counter::Increment)
        .Method("Add", &Counter::Add);
}

}  // namespace hl
