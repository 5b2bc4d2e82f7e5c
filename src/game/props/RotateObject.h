#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hl {

// A spinning decoration: turns about its own axes by rotateVector * rotateSpeed degrees a second.
class RotateObject final : public Component {
  public:
    Vector3 rotateVector{0, 1, 0};  // [degrees] axis and relative amounts
    float rotateSpeed = 90;         // multiplier per second

    void Update() override;
};

}  // namespace hl
