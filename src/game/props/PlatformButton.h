#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace hl {

// A floor button on the button's trigger volume: the first crowd member ("Player") to step on it
// fires its event list, once per level; its colliders are then switched off.
class PlatformButton final : public Component {
  public:
    bool isActivated = false;
    EventList buttonEvent;  // e.g. a pit's OpenPool or a fire wall's EnableSystem

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace hl
