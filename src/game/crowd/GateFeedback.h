#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hl {

// Shows that a gate acted: the gate flashes and pops, and the change it made to the crowd
// ("+20", "−5") floats up from it and fades. One per scene; the crowd calls it.
class GateFeedback final : public Component {
  public:
    static inline ObjectRef<GateFeedback> instance;

    ObjectRef<GameObject> popupTemplate;  // a world label (TextMesh) for the change
    Color growColor{0.55f, 1, 0.45f, 1};
    Color shrinkColor{1, 0.4f, 0.35f, 1};
    Color neutralColor{1, 1, 1, 1};
    Color flashColor{1, 1, 1, 0.95f};
    float flashTime = 0.35f;   // [s] from the flash back to the gate's colour
    float popStrength = 0.3f;  // punch of the gate's scale, a share of its own scale
    float popTime = 0.35f;     // [s]
    float popupHeight = 3.4f;  // [units] above the gate's foot: just over its top
    float popupRise = 3;       // [units] it floats up
    float popupTime = 1;       // [s] until it is gone

    void Awake() override;

    // gate: the gate passed (its MeshRenderer flashes); change: the members it added (negative:
    // removed); carrier: what the label rides on (the crowd's path follower), so that it stays
    // in view as the camera moves on; null leaves it where the gate was.
    void GateActed(GameObject& gate, int change, Transform* carrier);

    // "+20", "−5" (a minus sign), "+0".
    static std::string ChangeText(int change);
};

}  // namespace hl
