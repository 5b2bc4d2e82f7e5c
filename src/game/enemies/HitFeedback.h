#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hl {

class MeshRenderer;

// What makes a zombie's hits and death readable in a crowded fight: each hit flashes its body
// bright for a moment, its death bursts out of it. Sits beside the Enemy, which calls it.
class HitFeedback final : public Component {
  public:
    Color flashColor{1, 1, 1, 1};
    float flashTime = 0.12f;           // [s] back from the flash to the body's colour
    ObjectRef<GameObject> deathBurst;  // effect template, shown at the death; may be empty
    float burstLife = 0.7f;            // [s] before the effect is destroyed
    float burstHeight = 1;             // [units] above the zombie's feet

    // A hit that did not kill: flash, then back to bodyColor.
    void Hit(const Color& bodyColor);
    // The death: any flash ends where it is (the death colour follows), and the burst shows.
    void Killed();

  private:
    MeshRenderer* Body() const;
};

}  // namespace hl
