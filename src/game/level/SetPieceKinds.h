#pragma once
#include "platform/data/LevelKinds.h"

namespace hl {

// The traps and set-pieces (pit, firewall, firegun, ball, obstacle, decoration, weapons, pack,
// bridge, truck), {"kind": "pit", "type": "spike", "at": 25, "maxDropCount": 3}: each kind names
// its templates, where on the track it may stand, how much straight track it needs, and the
// numbers a level may tune.
void RegisterSetPieceKinds(LevelKindRegistry& kinds);

}  // namespace hl
