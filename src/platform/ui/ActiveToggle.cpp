/*
 * Flips a referenced object's own active flag when called.
 */
#include "platform/ui/ActiveToggle.h"

namespace hl {

void ActiveToggle::Toggle() {
    if (GameObject* go = target.get()) go->SetActive(!go->activeSelf());
}

}  // namespace hl
