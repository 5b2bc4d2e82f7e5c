#pragma once
// A ribbon left behind a moving object; `time` is how long a point stays.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hl {

class TrailRenderer final : public Component {
  public:
    bool emitting = true;
    float time = 0.3f;
    float width = 0.1f;
    Color color;
    int clearCount = 0;  // Clear calls, so the renderer can drop its points

    void Clear();
};

}  // namespace hl
