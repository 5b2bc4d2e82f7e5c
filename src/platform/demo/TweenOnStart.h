#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace hl {

// Moves and scales its object to the given values once the scene starts; `finished` turns
// true when both tweens have ended, so a dump shows the tween ran to its end.
class TweenOnStart final : public Component {
  public:
    Vector3 moveTo{0, 0, 0};
    Vector3 scaleTo{1, 1, 1};
    float duration = 1;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    bool finished = false;

    void Start() override;
};

}  // namespace hl
