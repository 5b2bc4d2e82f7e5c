#include "game/props/PlatformButton.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace hl {

void PlatformButton::OnTriggerEnter(Collider& other) {
    if (isActivated || !other.gameObject()->CompareTag("Player")) return;
    isActivated = true;
    buttonEvent.Invoke();
    // Gone from the world, so no later contact can reach it.
    for (Collider* c : gameObject()->GetComponents<Collider>()) c->SetEnabled(false);
}

}  // namespace hl
