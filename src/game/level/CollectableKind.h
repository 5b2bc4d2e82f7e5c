#pragma once
#include "platform/data/LevelKinds.h"

namespace hl {

// "collectable": an idle character on the track, {"kind": "collectable", "at": 42, "side": 3,
// "zombie": "ZombieNormal"}; it joins the crowd, or turns into that zombie if one reaches it
// first.
void RegisterCollectableKind(LevelKindRegistry& kinds);

}  // namespace hl
