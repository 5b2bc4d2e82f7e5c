#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace hl {

// An obstacle that slides between two end points for ever: it waits 2 s at each end and
// crosses in 2.5 s. The end points are read afresh before each move, so moving one during play
// changes the next move only.
class MovingObstacle final : public Component {
  public:
    static constexpr float kWait = 2;         // [s] at each end
    static constexpr float kCrossing = 2.5f;  // [s]

    ObjectRef<GameObject> obstacleObject;
    ObjectRef<Transform> leftT;
    ObjectRef<Transform> rightT;
    bool isGoingRight = true;  // direction of the next move
    Vector3 targetPos{0, 0, 0};

    void Start() override;
    void MovingSystem();
};

}  // namespace hl
