#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace hl {

// On an explosion effect: half a second after each showing, the effect goes back to
// bulletExplosionPool[bulletType] and hides.
class ExplosionPooler final : public Component {
  public:
    static constexpr float kShowTime = 0.5f;  // [s]

    int bulletType = 0;  // [0-9] the exploding bullet's type

    void OnEnable() override;
    Routine SendToPool();
};

}  // namespace hl
