#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hl {

// A row of fire guns switched on once by a floor button: every active FirewallGun on this
// object and below fires together, 40 volleys 0.15 s apart (about 6 s).
class FirewallSystem final : public Component {
  public:
    static constexpr int kVolleys = 40;
    static constexpr float kVolleyInterval = 0.15f;  // [s]

    ObjectRef<GameObject> buttonObject;  // the button's cap, pressed down when switched on
    bool isEnabled = false;
    RoutineHandle fireSystemCor;

    void EnableSystem();
    Routine FireSystem();
};

}  // namespace hl
