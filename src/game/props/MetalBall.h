#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace hl {

class RigidBody;

// A ball that rolls straight on along its root's facing at a constant speed, whatever it hits.
// Waits hidden until its "MetalBallTrigger" shows it; members and zombies die on its collider
// (tagged "MetallBall").
class MetalBall final : public Component {
  public:
    float ballSpeed = 8;      // [units/s]
    float rotateSpeed = 300;  // [degrees/s] spin of ballMesh about its own x axis
    ObjectRef<GameObject> ballMesh;
    ObjectRef<RigidBody> ballRB;  // the root's body, looked up on the first frame

    void Start() override;
    void Update() override;
};

}  // namespace hl
