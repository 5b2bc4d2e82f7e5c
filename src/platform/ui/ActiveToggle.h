#pragma once
// Shows or hides another object from an event list, such as a button that opens and closes a
// panel of tools.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace hl {

class ActiveToggle final : public Component {
  public:
    ObjectRef<GameObject> target;

    // Hides the target when shown, shows it when hidden; nothing without a target.
    void Toggle();
};

}  // namespace hl
