#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace hl {

// Brings a pressed tab in front of its sibling tabs: siblings draw in order, so the tab at
// the highest position is drawn over the others.
class TabController final : public Component {
  public:
    int tabCount = 0;  // the sibling position of the front tab: the group's last position

    void SetTabFront(GameObject* tabObject);
};

}  // namespace hl
