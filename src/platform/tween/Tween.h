#pragma once
// Tweens: a value moved from where it is to an end value over a duration, once per frame.
//
//   Tween::Move(transform, target, 0.35f).SetEase(Ease::Linear).OnComplete([this] { ... });
//
// - A tween reads its start value at its first update after its delay, so a tween started in
//   another's OnComplete continues from where that one ended. It sets the exact end value at its
//   end and then calls OnComplete once. Default ease: OutQuad.
// - Time: scaled frame time (Time::deltaTime) unless SetIgnoreTimeScale. A tween made before the
//   tween phase of a frame advances in that frame; a 0.3 s tween with a 0.1 s delay ends on the
//   24th frame at 60 frames per second.
// - The target is the Transform, component or object given at creation: the tween lives in its
//   scene and stops silently (no callbacks) once the target is destroyed. Kill(target) ends all
//   the tweens made on it. The scene's Clear drops every tween.
// - Callbacks may create and kill tweens, their own included.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

namespace hl {

enum class RotateMode : int {
    Fast,     // the shortest way to the target orientation
    Literal,  // the Euler angles move as given: 0 to 360 about y is one full turn
};

struct Tween {
    // World position.
    static TweenHandle Move(Transform& t, const Vector3& to, float duration);
    static TweenHandle LocalMove(Transform& t, const Vector3& to, float duration);
    // Euler angles in degrees (world, or local to the parent).
    static TweenHandle Rotate(Transform& t, const Vector3& eulerTo, float duration,
                              RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform& t, const Vector3& eulerTo, float duration,
                                   RotateMode mode = RotateMode::Fast);
    // Local scale.
    static TweenHandle Scale(Transform& t, const Vector3& to, float duration);
    // Local scale shaken around its start: out by `punch`, back past the start by up to
    // `elasticity` (0..1) of what is left, vibrato x duration swings in all, ending exactly at the
    // start. The ease shapes each swing.
    static TweenHandle PunchScale(Transform& t, const Vector3& punch, float duration,
                                  int vibrato = 10, float elasticity = 1);
    // World position: x and z travel eased to `to`, y in `jumps` arcs of height `power` above
    // the straight line, landing exactly on `to`.
    static TweenHandle Jump(Transform& t, const Vector3& to, float power, int jumps,
                            float duration);
    // A colour field owned by a component (a material's colour); ends with its owner.
    static TweenHandle ColorTo(Component& owner, Color& field, const Color& to, float duration);
    // Values through a getter and a setter, tied to target's lifetime (null: to nothing, in the
    // current scene). Int rounds to the nearest integer.
    static TweenHandle Float(Object* target, std::function<float()> get,
                             std::function<void(float)> set, float to, float duration);
    static TweenHandle Int(Object* target, std::function<int()> get, std::function<void(int)> set,
                           int to, float duration);
    // Calls fn after delay seconds; kill it like any tween.
    static TweenHandle DelayedCall(Object* target, float delay, std::function<void()> fn);

    // Ends every tween made on target (as given at creation); returns how many.
    static int Kill(Object* target, bool complete = false);
};

}  // namespace hl
