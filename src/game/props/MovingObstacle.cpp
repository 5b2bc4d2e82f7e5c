#include "game/props/MovingObstacle.h"

#include "platform/tween/Tween.h"

namespace hl {

void MovingObstacle::Start() {
    MovingSystem();
}

void MovingObstacle::MovingSystem() {
    GameObject* obstacle = obstacleObject.get();
    Transform* end = isGoingRight ? rightT.get() : leftT.get();
    // Without its obstacle or the end point it heads for, the shuttle stops.
    if (!obstacle || !end) return;
    targetPos = end->position();
    ObjectRef<MovingObstacle> self(this);
    Tween::Move(obstacle->transform(), targetPos, kCrossing)
        .SetEase(Ease::Linear)
        .SetDelay(kWait)
        .OnComplete([self] {
            MovingObstacle* me = self.get();
            if (!me) return;
            me->isGoingRight = !me->isGoingRight;
            me->MovingSystem();
        });
}

}  // namespace hl
