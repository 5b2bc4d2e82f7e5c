/*
 * Returns the shared static clocks to their starting values.
 */
#include "platform/core/Time.h"

namespace hl {

// Leaves fixedDeltaTime alone, so a changed step survives.
void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0;
    timeScale = 1;
    time = unscaledTime = 0;
    frameCount = 0;
    timeD = unscaledTimeD = 0;
    presentInterval = 0;
}

}  // namespace hl
