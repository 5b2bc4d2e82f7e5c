/*
 * Starts two tweens with equal duration, ease and delay, so the move's completion callback alone
 * sets `finished`.
 */
#include "platform/demo/TweenOnStart.h"

#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace hl {

void TweenOnStart::Start() {
    Tween::Scale(*transform(), scaleTo, duration).SetEase(ease).SetDelay(delay);
    Tween::Move(*transform(), moveTo, duration).SetEase(ease).SetDelay(delay).OnComplete([this] {
        finished = true;
    });
}

}  // namespace hl
