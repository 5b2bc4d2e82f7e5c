/*
 * Starts tweens: each factory has the target's TweenManager create a record, fills in what that
 * kind needs and hands back the handle. Nothing moves and no getter is called here; the factories
 * only store the goal. The record pointer is used just to fill the fields in, and the caller keeps
 * the handle.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <utility>

#include "platform/tween/TweenManager.h"

namespace hl {

namespace {

// A new tween on target and its record, or {} when target has no scene.
std::pair<TweenHandle, TweenRecord*> Make(TweenKind kind, const Object* target, float duration) {
    // The factories test the null record and skip their fill step, so their caller gets an empty
    // handle rather than an error.
    TweenManager* m = TweenManager::Of(target);
    if (!m) return {TweenHandle{}, nullptr};
    const TweenHandle h = m->Create(kind, target, duration);
    return {h, m->Get(h)};
}

// The goal field has four components because colours share it; vector kinds leave the last at 0.
TweenHandle MakeVector(TweenKind kind, Transform& t, const Vector3& to, float duration) {
    auto [h, r] = Make(kind, &t, duration);
    if (r) r->to = Vector4(to, 0);
    return h;
}

// Keeps the goal both as an orientation and as plain angles, since a quaternion cannot tell 360
// degrees from 0 and a literal full turn would be lost.
TweenHandle MakeRotation(TweenKind kind, Transform& t, const Vector3& eulerTo, float duration,
                         RotateMode mode) {
    auto [h, r] = Make(kind, &t, duration);
    if (r) {
        r->to = Vector4(eulerTo, 0);
        r->qTo = math::Euler(eulerTo);
        r->literal = mode == RotateMode::Literal;
    }
    return h;
}

}  // namespace

TweenHandle Tween::Move(Transform& t, const Vector3& to, float duration) {
    return MakeVector(TweenKind::Move, t, to, duration);
}

TweenHandle Tween::LocalMove(Transform& t, const Vector3& to, float duration) {
    return MakeVector(TweenKind::LocalMove, t, to, duration);
}

TweenHandle Tween::Rotate(Transform& t, const Vector3& eulerTo, float duration, RotateMode mode) {
    return MakeRotation(TweenKind::Rotate, t, eulerTo, duration, mode);
}

TweenHandle Tween::LocalRotate(Transform& t, const Vector3& eulerTo, float duration,
                               RotateMode mode) {
    return MakeRotation(TweenKind::LocalRotate, t, eulerTo, duration, mode);
}

TweenHandle Tween::Scale(Transform& t, const Vector3& to, float duration) {
    return MakeVector(TweenKind::Scale, t, to, duration);
}

TweenHandle Tween::PunchScale(Transform& t, const Vector3& punch, float duration, int vibrato,
                              float elasticity) {
    auto [h, r] = Make(TweenKind::PunchScale, &t, duration);
    if (r) {
        // Here the field holds the offset of the punch, not a scale to end at.
        r->to = Vector4(punch, 0);
        r->count = vibrato;
        // An elasticity of 1.5 is stored as 1, and -0.2 as 0.
        r->power = std::clamp(elasticity, 0.0f, 1.0f);
    }
    return h;
}

TweenHandle Tween::Jump(Transform& t, const Vector3& to, float power, int jumps, float duration) {
    auto [h, r] = Make(TweenKind::Jump, &t, duration);
    if (r) {
        r->to = Vector4(to, 0);
        r->power = power;
        // Zero or negative jumps count as one arc.
        r->count = std::max(jumps, 1);
    }
    return h;
}

TweenHandle Tween::ColorTo(Component& owner, Color& field, const Color& to, float duration) {
    auto [h, r] = Make(TweenKind::Color, &owner, duration);
    if (r) {
        // Only the address is kept, so the field must stay valid for as long as the owner it is
        // tied to.
        r->color = &field;
        r->to = Vector4(to.r, to.g, to.b, to.a);
    }
    return h;
}

TweenHandle Tween::Float(Object* target, std::function<float()> get, std::function<void(float)> set,
                         float to, float duration) {
    auto [h, r] = Make(TweenKind::Value, target, duration);
    if (r) {
        // The functions outlive this call inside the record, so whatever they capture must last as
        // long as the tween.
        r->getFloat = std::move(get);
        r->setFloat = std::move(set);
        r->valueTo = to;
    }
    return h;
}

TweenHandle Tween::Int(Object* target, std::function<int()> get, std::function<void(int)> set,
                       int to, float duration) {
    auto [h, r] = Make(TweenKind::Value, target, duration);
    if (r) {
        // Float and Int share one kind; this flag tells which getter and setter pair is filled in.
        r->integer = true;
        r->getInt = std::move(get);
        r->setInt = std::move(set);
        r->valueTo = to;
    }
    return h;
}

// A tween of zero duration whose whole wait is its delay. fn takes the completion slot, so calling
// OnComplete on the returned handle replaces fn.
TweenHandle Tween::DelayedCall(Object* target, float delay, std::function<void()> fn) {
    auto [h, r] = Make(TweenKind::Call, target, 0);
    if (r) {
        r->delay = std::max(delay, 0.0f);
        r->onComplete = std::move(fn);
    }
    return h;
}

int Tween::Kill(Object* target, bool complete) {
    // A null target ends nothing: tweens made on null can be ended through their own handles, not
    // from here.
    if (!target) return 0;
    TweenManager* m = TweenManager::Of(target);
    return m ? m->Kill(target, complete) : 0;
}

}  // namespace hl
