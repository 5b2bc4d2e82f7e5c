#pragma once
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace hl {

// An invisible surface over the game view: drags steer the crowd sideways (and along the track
// with the vertical option), in fractions of the screen size.
class TouchPanel final : public Component,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IPointerUpHandler {
  public:
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    // Lifting the finger re-applies the crowd's limits, which may have narrowed meanwhile.
    void OnPointerUp(const PointerEventData& data) override;
};

}  // namespace hl
