/*
 * Turns a press of Space into one simultaneous shot from the enabled guns below this object;
 * FirewallSystem reuses the static FireAll for its volleys.
 */
#include "game/props/FireWall.h"

#include "game/props/FirewallGun.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Input.h"

namespace hl {

void FireWall::Update() {
    if (Input::GetKeyDown("Space")) Fire();
}

void FireWall::Fire() {
    FireAll(*gameObject());
}

void FireWall::FireAll(GameObject& root) {
    for (FirewallGun* gun : root.GetComponentsInChildren<FirewallGun>())
        if (gun->enabled()) gun->Fire();
}

}  // namespace hl
