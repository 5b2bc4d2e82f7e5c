#pragma once
// Steps shared by the set-pieces that make their zombies in place (group, bridge, truck): the
// zombie made as a child of the set-piece, and a standing place drawn at random and used up.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace hl {

class Enemy;

// A zombie cloned from `prefab` under `parent` at the parent's origin. Null when the template
// holds no Enemy.
Enemy* SpawnSetPieceEnemy(const GameObject& prefab, Transform& parent);

// Removes one place drawn at random and returns it; null when none is left (missing places are
// dropped on the way).
Transform* TakeRandomPlace(std::vector<ObjectRef<Transform>>& places);

}  // namespace hl
