/*
 * Raises the given tab by moving it to sibling position tabCount.
 */
#include "game/meta/TabController.h"

#include "platform/core/Transform.h"

namespace hl {

void TabController::SetTabFront(GameObject* tabObject) {
    if (tabObject) tabObject->transform().SetSiblingIndex(tabCount);
}

}  // namespace hl
