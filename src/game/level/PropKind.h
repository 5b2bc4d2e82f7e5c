#pragma once
#include "platform/data/LevelKinds.h"

namespace hl {

// The group that holds props, traps and set-pieces.
inline constexpr const char* kPropsGroup = "Props";

// "prop": any template placed on or beside the track, with values for its components and for
// parts below its root: {"kind": "prop", "template": "MetalBallTrap", "at": 70, "side": 0,
// "yaw": 0, "set": {"Component": {"field": value}, "Part/Path.Component": {...}}}.
void RegisterPropKind(LevelKindRegistry& kinds);

}  // namespace hl
