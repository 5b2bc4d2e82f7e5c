#pragma once
#include "platform/core/Component.h"

namespace hl {

class GameObject;

// A row of fire guns fired all at once from the keyboard (Space).
class FireWall final : public Component {
  public:
    void Update() override;
    void Fire();

    // One shot from every active, enabled FirewallGun on root and its descendants.
    static void FireAll(GameObject& root);
};

}  // namespace hl
