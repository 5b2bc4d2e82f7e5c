#pragma once
#include "platform/data/LevelKinds.h"

namespace hl {

// Registers the game's level item kinds with the level builder, the zombies' mark across the
// finish area, and the level root's LevelController, which names the track's parts.
void RegisterLevelKinds(LevelKindRegistry& kinds);

}  // namespace hl
