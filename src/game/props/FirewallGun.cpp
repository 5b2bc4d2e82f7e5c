/*
 * Clones a projectile at the muzzle, pushes it and schedules its destruction, either on the gun's
 * own timer or when FireWall::FireAll calls Fire.
 */
#include "game/props/FirewallGun.h"

#include "game/props/TrapTally.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Input.h"

namespace hl {

void FirewallGun::Update() {
    if (isFireOn) {
        fireTimer += Time::deltaTime;
        if (fireTimer > firePeriod) {
            Fire();
            // Zeroing drops the overshoot, so shots are spaced by firePeriod rounded up to a
            // frame.
            fireTimer = 0;
        }
    }
    if (Input::GetKeyDown("D")) isFireOn = !isFireOn;
}

void FirewallGun::Fire() {
    GameObject* prefab = projectile.get();
    Transform* muzzle = fireTransform.get();
    if (!prefab || !muzzle) return;
    Scene* scene = gameObject()->scene();
    GameObject* shot = scene->Instantiate(*prefab, muzzle->position(), muzzle->rotation());
    if (auto* rb = shot->GetComponent<RigidBody>())
        rb->AddForce(muzzle->forward() * projectileSpeed * kForceScale, ForceMode::Force);
    // Links the shot to this gun, so a later catch counts for the gun's trap.
    if (TrapTally* tally = TrapTally::Of(*gameObject())) tally->Fired(*shot, *gameObject());
    scene->Destroy(shot, kProjectileLife);
}

}  // namespace hl
