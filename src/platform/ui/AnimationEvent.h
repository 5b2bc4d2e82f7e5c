#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace hl {

// Calls made when a playing clip passes `time` (seconds from its start), once per pass.
class AnimationEvent final : public Component {
  public:
    float time = 0;
    EventList calls;
};

}  // namespace hl
