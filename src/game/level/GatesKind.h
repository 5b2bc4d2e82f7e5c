#pragma once
#include "platform/data/LevelKinds.h"

namespace hl {

// "gates": a group of 1 to 4 gates across the track, {"kind": "gates", "at": 30, "gates":
// ["Multiply_2", "Add_5"]}; passing one sinks the whole group.
void RegisterGatesKind(LevelKindRegistry& kinds);

}  // namespace hl
