#pragma once
// The one seeded random engine of the game (xoshiro128**), so a run is repeatable by seed.
#include <cstdint>

#include "platform/core/Math.h"

namespace hl {

struct Random {
    static void InitState(uint64_t seed);
    // [min, max], both ends included.
    static float Range(float min, float max);
    // [min, max): max excluded; returns min when max <= min.
    static int Range(int min, int max);
    // [0, 1].
    static float value();
    static Vector3 onUnitSphere();
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static uint32_t NextU32();
};

}  // namespace hl
