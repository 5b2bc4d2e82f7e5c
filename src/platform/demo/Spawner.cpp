#include "platform/demo/Spawner.h"

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace hl {

// Deactivation stops routines, so each activation starts the loop again.
void Spawner::OnEnable() {
    StartRoutine(SpawnLoop());
}

Routine Spawner::SpawnLoop() {
    for (;;) {
        if (interval > 0) {
            co_await Wait(interval);
            // The interval may have been switched off while waiting.
            if (interval > 0) SpawnNow();
        } else {
            co_await NextFrame();
        }
    }
}

void Spawner::SpawnNow() {
    GameObject* source = prefab.get();
    Scene* scene = gameObject()->scene();
    if (!source || !scene) return;
    const Vector3 at = transform()->position() + Random::insideUnitSphere() * spread;
    GameObject* clone = scene->Instantiate(*source, at, source->transform().localRotation());
    if (!clone) return;
    ++spawned;
    if (lifetime > 0) scene->Destroy(clone, lifetime);
}

}  // namespace hl
