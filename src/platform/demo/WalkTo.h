#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hl {

// Sends its object's navigation agent to `target` when the scene starts; `arrived` turns true
// within `arriveDistance` of it.
class WalkTo final : public Component {
  public:
    Vector3 target{0, 0, 0};
    float arriveDistance = 0.5f;
    bool arrived = false;

    void Start() override;
    void Update() override;
};

}  // namespace hl
