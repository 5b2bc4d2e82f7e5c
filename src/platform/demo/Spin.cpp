/*
 * Scales the turn by frame time: 90 degrees per second over 0.1 s gives 9 degrees.
 */
#include "platform/demo/Spin.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace hl {

void Spin::Update() {
    transform()->Rotate(degreesPerSecond * Time::deltaTime);
}

}  // namespace hl
