#pragma once
#include "platform/data/LevelKinds.h"

namespace hl {

// The group that holds the level's zombie spawners, in the order they take over.
inline constexpr const char* kSpawnersGroup = "EnemySpawners";

// "spawner": a wave of zombies, {"kind": "spawner", "at": 90, "values": {"enemySpawnRate": 1}}.
// One takes over at each corner, in order of distance along the track; a level needs one.
void RegisterSpawnerKind(LevelKindRegistry& kinds);

}  // namespace hl
