#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace hl {

// One fire gun: each shot is a clone of `projectile` at the muzzle, pushed for one physics step
// along the muzzle's forward and destroyed 4 s later. Fires by itself every firePeriod while
// isFireOn; the D key toggles that.
class FirewallGun final : public Component {
  public:
    static constexpr float kForceScale = 500;    // push = projectileSpeed * this
    static constexpr float kProjectileLife = 4;  // [s]

    bool isFireOn = false;
    float firePeriod = 1;       // [s] of automatic fire
    float projectileSpeed = 1;  // strength of the push; about 8.3 units/s per unit for mass 1
    ObjectRef<GameObject> projectile;    // template with a rigid body
    ObjectRef<Transform> fireTransform;  // the muzzle
    float fireTimer = 0;                 // [s] since the last automatic shot

    void Update() override;
    void Fire();
};

}  // namespace hl
