/*
 * Turns the object each frame, scaled by deltaTime to be frame-rate independent.
 */
#include "game/props/RotateObject.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace hl {

void RotateObject::Update() {
    transform()->Rotate(rotateVector * rotateSpeed * Time::deltaTime);
}

}  // namespace hl
