#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hl {

// Every `interval` seconds of game time, clones `prefab` (usually a template) at a random point
// within `spread` of this object, as a root object, and destroys the clone `lifetime` seconds
// later. Shows templates, routines, delayed destruction and the seeded random engine at work.
class Spawner final : public Component {
  public:
    ObjectRef<GameObject> prefab;
    float interval = 1;  // seconds; <= 0 spawns only on SpawnNow()
    float lifetime = 3;  // seconds; <= 0 keeps the clones
    float spread = 2;    // world units
    int spawned = 0;     // clones made so far

    void OnEnable() override;

    void SpawnNow();
    void SetInterval(float seconds) { interval = seconds; }

  private:
    Routine SpawnLoop();
};

}  // namespace hl
