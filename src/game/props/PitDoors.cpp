/*
 * Moves pit doors and button caps with tweens. Each open or close call first kills the two stored
 * tweens, then starts new ones from wherever the doors stand and keeps their handles for the next
 * call. Button presses are static and leave no handle behind.
 */
#include "game/props/PitDoors.h"

#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace hl {

namespace {

TweenHandle SlideTo(GameObject* door, const Vector3& to) {
    if (!door) return {};
    // The duration is fixed, so a door caught halfway still takes 0.75 s and moves more slowly.
    return Tween::LocalMove(door->transform(), to, PitDoors::kSlideTime).SetEase(Ease::Linear);
}

TweenHandle FlipTo(GameObject* door, const Vector3& euler) {
    if (!door) return {};
    return Tween::LocalRotate(door->transform(), euler, PitDoors::kFlipTime, RotateMode::Fast)
        .SetEase(Ease::Linear);
}

}  // namespace

void PitDoors::PressButton(GameObject* buttonObject) {
    if (!buttonObject) return;
    Transform& t = buttonObject->transform();
    const Vector3 p = t.localPosition();
    Tween::LocalMove(t, Vector3(p.x, kButtonDownY, p.z), kButtonTime);
}

void PitDoors::Stop() {
    frontTween_.Kill();
    rearTween_.Kill();
}

void PitDoors::SlideOpen(GameObject* front, GameObject* rear) {
    Stop();
    rearTween_ = SlideTo(rear, Vector3(0, 0.11f, -3));
    frontTween_ = SlideTo(front, Vector3(0, 0.11f, 3));
}

void PitDoors::SlideClosed(GameObject* front, GameObject* rear) {
    Stop();
    rearTween_ = SlideTo(rear, Vector3(0, 0.1f, -0.87f));
    frontTween_ = SlideTo(front, Vector3(0, 0.1f, 0.81f));
}

void PitDoors::FlipOpen(GameObject* front, GameObject* rear) {
    Stop();
    frontTween_ = FlipTo(front, Vector3(-90, 0, 0));
    // The rear door keeps its 180 degree turn about y in both poses; only x changes between open
    // and closed.
    rearTween_ = FlipTo(rear, Vector3(-90, 180, 0));
}

void PitDoors::FlipClosed(GameObject* front, GameObject* rear) {
    Stop();
    frontTween_ = FlipTo(front, Vector3(0, 0, 0));
    rearTween_ = FlipTo(rear, Vector3(0, 180, 0));
}

}  // namespace hl
