#pragma once
// The curves of the two compound tweens, as pure functions of progress, so their shape can be
// checked without a scene.
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace hl {

// Offset from the start value of a punch at linear progress t in [0, 1]. The punch goes out to
// `punch`, swings back past the start by up to `elasticity` of the remaining strength, and so on,
// each swing weaker and longer than the one before, and ends at exactly zero. The number of
// swings is vibrato x duration (at least 2); each swing is eased with `ease`.
Vector3 PunchOffset(const Vector3& punch, int vibrato, float elasticity, float duration, Ease ease,
                    float t);

// Position of a jump at eased progress e in [0, 1]: x and z move straight from `from` to `to`, y
// follows the straight line plus `jumps` parabolic arcs of height `power`; e = 1 gives `to`.
Vector3 JumpPosition(const Vector3& from, const Vector3& to, float power, int jumps, float e);

}  // namespace hl
