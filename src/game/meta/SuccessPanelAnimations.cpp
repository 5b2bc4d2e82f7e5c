#include "game/meta/SuccessPanelAnimations.h"

#include "platform/tween/Tween.h"

namespace hl {

void SuccessPanelAnimations::Start() {
    isStarted = true;
    textAnimCor = StartRoutine(TextAnimRoutine(kWaitTime));
}

void SuccessPanelAnimations::OnEnable() {
    // Hiding the panel mid-way stops the routine; the elements it had not reached yet would
    // otherwise stay invisible when the panel comes back.
    if (!isStarted || textAnimCor.IsRunning()) return;
    for (; nextIndex < transformsToAnimate.size(); ++nextIndex)
        if (Transform* t = transformsToAnimate[nextIndex].get()) t->SetLocalScale(Vector3(1));
}

Routine SuccessPanelAnimations::TextAnimRoutine(float waitTime) {
    for (const ObjectRef<Transform>& t : transformsToAnimate)
        if (t) t->SetLocalScale(Vector3(0));
    for (nextIndex = 0; nextIndex < transformsToAnimate.size();) {
        Transform* t = transformsToAnimate[nextIndex].get();
        ++nextIndex;
        if (t) Tween::Scale(*t, Vector3(1), kGrowDuration).SetEase(Ease::OutBack);
        co_await WaitRealtime(waitTime);
    }
}

}  // namespace hl
