#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace hl {

// Fills a level's pickup places, a quarter of a second after the level's first frame, with
// pickups of the weapons the player has unlocked: a weapon never offered as new goes first with
// its marker shown, the others follow in random order without repeats. Places left over stay
// empty; weapons left over are not placed.
class GunSpawner final : public Component {
  public:
    static constexpr float kSpawnDelay = 0.25f;  // [s] after the first frame

    // One pickup template per weapon index, named "Gun_<index>" with its "new" marker as first
    // child; an entry may be empty.
    std::vector<ObjectRef<GameObject>> gunPrefabs;
    std::vector<ObjectRef<Transform>> spawnLocations;  // filled in order
    std::vector<int> spawnableIndex;                   // run state: weapons left to place
    ObjectRef<GameObject> newItem;                     // run state: the new weapon's template

    void Start() override;

    Routine SpawnSystem();

  private:
    GameObject* Place(GameObject& prefab, Transform& place);
};

}  // namespace hl
