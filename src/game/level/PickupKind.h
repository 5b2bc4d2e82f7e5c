#pragma once
#include "platform/data/LevelKinds.h"

namespace hl {

// "pickup": a weapon floating over the track, {"kind": "pickup", "at": 50, "side": -2, "gun":
// "Gun_3"}; the crowd that touches it switches to that weapon.
void RegisterPickupKind(LevelKindRegistry& kinds);

}  // namespace hl
