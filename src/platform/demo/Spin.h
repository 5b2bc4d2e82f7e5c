#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hl {

// Turns its object about its local axes at a steady rate of scaled game time.
class Spin final : public Component {
  public:
    Vector3 degreesPerSecond{0, 90, 0};

    void Update() override;
};

}  // namespace hl
