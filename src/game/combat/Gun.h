#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace hl {

// One gun slot of a member (an object under the member, one per gun index): its model, the
// bullet it fires, its muzzle and its rate. Values come from the character template.
class Gun final : public Component {
  public:
    ObjectRef<GameObject> gunObject;     // shown only while this gun is in hand
    ObjectRef<GameObject> bulletPrefab;  // its Bullet.bulletType picks the pool
    ObjectRef<Transform> bulletSpawnT;   // the muzzle
    int fireRate = 60;                   // shots per minute [> 0]
};

}  // namespace hl
