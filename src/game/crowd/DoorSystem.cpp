/*
 * Turns off the listed gates' colliders at once, then slides the group's own transform 5 units
 * down at an even pace over 2 seconds.
 */
#include "game/crowd/DoorSystem.h"

#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"

namespace hl {

void DoorSystem::SetDisable() {
    for (auto& door : doors) {
        if (!door) continue;
        for (Collider* c : door->GetComponents<Collider>()) c->SetEnabled(false);
    }
    Transform& t = *transform();
    Tween::Move(t, t.position() + Vector3(0, -kSinkDepth, 0), kSinkTime).SetEase(Ease::Linear);
}

}  // namespace hl
