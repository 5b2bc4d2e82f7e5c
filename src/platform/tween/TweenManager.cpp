/*
 * Moves the tweens of a scene from start to end values and answers the handles that name them. A
 * record waits in order_ until Step has used up its delay, then Begin reads its start, Apply
 * writes the values between, and Finish writes the end and calls back. Finishing and killing only
 * mark a record Dead and set dirty_; Compact later frees the slot and raises its generation, which
 * makes old handles stop matching. Setters and callbacks may call back into the manager, so busy_
 * must be above zero while they run from a pass or a completing Kill.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenShapes.h"

namespace hl {

namespace {

// Frame times add up in binary; without slack 24 frames of 1/60 s could miss 0.4 s.
constexpr double kTimeEpsilon = 1e-5;

// Live managers by id, so a handle that outlives its scene reads as inactive.
struct ManagerTable {
    // The pointers own nothing: the constructor adds a manager and the destructor removes it.
    std::vector<std::pair<uint32_t, TweenManager*>> live;
    // Ids start at 1 because a default handle carries manager 0.
    uint32_t next = 1;
};
ManagerTable& Managers() {
    static ManagerTable t;
    return t;
}

Vector3 V3(const Vector4& v) {
    return Vector3(v.x, v.y, v.z);
}
Vector4 V4(const Vector3& v) {
    return Vector4(v, 0);
}
Vector4 V4(const Color& c) {
    return Vector4(c.r, c.g, c.b, c.a);
}
Color ToColor(const Vector4& v) {
    return Color{v.x, v.y, v.z, v.w};
}

// The target as a Transform, for the kinds that are made on one.
Transform* AsTransform(TweenKind kind, Object* target) {
    // The cast is unchecked, so a record of a kind not listed here must have been created on a
    // Transform.
    switch (kind) {
        case TweenKind::Color:
        case TweenKind::Value:
        case TweenKind::Call:
            return nullptr;
        default:
            return static_cast<Transform*>(target);
    }
}

}  // namespace

TweenManager::TweenManager() : id_(Managers().next++) {
    Managers().live.emplace_back(id_, this);
}

TweenManager::~TweenManager() {
    // From here on, handles that carry this id resolve to no manager.
    std::erase_if(Managers().live, [this](auto& e) { return e.second == this; });
}

TweenManager* TweenManager::Of(const TweenHandle& handle) {
    if (handle.manager_ == 0) return nullptr;
    for (auto& [i, m] : Managers().live)
        if (i == handle.manager_) return m;
    return nullptr;
}

TweenManager* TweenManager::Of(const Object* object) {
    // An object that is neither a GameObject nor a Component leaves this null; a null object means
    // the current scene.
    Scene* scene = nullptr;
    if (auto* go = dynamic_cast<const GameObject*>(object))
        scene = go->scene();
    else if (auto* c = dynamic_cast<const Component*>(object))
        scene = c->gameObject() ? c->gameObject()->scene() : nullptr;
    else if (!object)
        scene = Scene::Current();
    return scene ? &scene->System<TweenManager>() : nullptr;
}

void TweenManager::Run(Phase phase, Scene&) {
    if (phase == Phase::Tweens) Advance(Time::deltaTime, Time::unscaledDeltaTime);
}

void TweenManager::Clear(Scene&) {
    // Tweens are dropped where they stand, without OnUpdate or OnComplete. When a callback calls
    // this, busy_ is above zero and the slots wait for a later Compact.
    for (uint32_t index : order_) At(index).state = TweenState::Dead;
    dirty_ = !order_.empty();
    if (busy_ == 0) Compact();
}

void TweenManager::Reserve(size_t n) {
    // Capacity grows in whole chunks: with 64 records to a chunk, n = 65 makes two.
    while (static_cast<size_t>(chunks_.size()) * kChunk < n)
        chunks_.push_back(std::make_unique<TweenRecord[]>(kChunk));
    order_.reserve(n);
    free_.reserve(n);
}

TweenHandle TweenManager::Create(TweenKind kind, const Object* target, float duration) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = size_++;
        // Slot 64 is the first to need a second chunk (64 >> 6 = 1), unless Reserve has already
        // made it.
        if ((index >> kChunkBits) >= chunks_.size())
            chunks_.push_back(std::make_unique<TweenRecord[]>(kChunk));
    }
    TweenRecord& r = At(index);
    // The generation must survive the reset below, or handles to the slot's previous tween could
    // match the new one.
    const uint32_t generation = r.generation;
    r = TweenRecord{};
    r.generation = generation;
    r.state = TweenState::Waiting;
    r.kind = kind;
    // Kept apart from the reference so that a tween made on nothing can be told from one whose
    // target is gone.
    r.hasTarget = target != nullptr;
    r.target = ObjectRefBase(target);
    // A negative duration counts as zero, which finishes the tween on the step that begins it.
    r.duration = std::max(duration, 0.0f);
    order_.push_back(index);
    return TweenHandle(id_, index, generation);
}

TweenRecord* TweenManager::Get(const TweenHandle& h) {
    if (h.manager_ != id_ || h.index_ >= size_) return nullptr;
    TweenRecord& r = At(h.index_);
    // A Dead record still matches until Release raises its generation, so callers must look at the
    // state too.
    return r.generation == h.generation_ ? &r : nullptr;
}

size_t TweenManager::activeCount() const {
    size_t n = 0;
    for (uint32_t index : order_) {
        const TweenState s = At(index).state;
        n += s == TweenState::Waiting || s == TweenState::Running;
    }
    return n;
}

Object* TweenManager::LiveTarget(TweenRecord& r) {
    // Null has two meanings here, no target by design or a lost one; callers check hasTarget to
    // tell them apart.
    if (!r.hasTarget) return nullptr;
    Object* o = r.target.GetObject();
    if (!o) {
        r.state = TweenState::Dead;
        dirty_ = true;
    }
    return o;
}

void TweenManager::Advance(float dt, float unscaledDt) {
    ++busy_;
    // Tweens made by callbacks during this pass are appended past n and first move next frame.
    const size_t n = order_.size();
    // Walks by index because a callback that creates a tween can reallocate order_; the record
    // references stay valid since chunks do not move.
    for (size_t i = 0; i < n; ++i) {
        TweenRecord& r = At(order_[i]);
        if (r.state == TweenState::Waiting || r.state == TweenState::Running)
            Step(r, r.ignoreTimeScale ? unscaledDt : dt);
    }
    // A nested Advance leaves compaction to the outermost one, whose loop still relies on the
    // positions in order_.
    if (--busy_ == 0) Compact();
}

void TweenManager::Step(TweenRecord& r, float dt) {
    Object* target = LiveTarget(r);
    if (r.hasTarget && !target) return;
    r.elapsed += dt;
    if (r.state == TweenState::Waiting) {
        // The start value is not read yet, so changes made to the target during the delay are
        // respected.
        if (r.elapsed + kTimeEpsilon < r.delay) return;
        Begin(r, target);
    }
    // Time beyond the delay counts toward the run: delay 0.1, duration 0.5 and elapsed 0.35 give
    // run 0.25 and progress 0.5.
    const double run = r.elapsed - r.delay;
    // A zero duration ends here, before the division below.
    if (run + kTimeEpsilon >= r.duration) {
        Finish(r, target);
        return;
    }
    Apply(r, target, static_cast<float>(run / r.duration));
    if (r.onUpdate) r.onUpdate();
}

void TweenManager::Begin(TweenRecord& r, Object* target) {
    r.state = TweenState::Running;
    Transform* t = AsTransform(r.kind, target);
    switch (r.kind) {
        case TweenKind::Move:
        case TweenKind::Jump:
            r.from = V4(t->position());
            break;
        case TweenKind::LocalMove:
            r.from = V4(t->localPosition());
            break;
        case TweenKind::Rotate:
            // Both forms of the start are kept; Apply takes the angles in literal mode and the
            // quaternion otherwise.
            r.qFrom = t->rotation();
            r.from = V4(t->eulerAngles());
            break;
        case TweenKind::LocalRotate:
            r.qFrom = t->localRotation();
            r.from = V4(t->localEulerAngles());
            break;
        case TweenKind::Scale:
        case TweenKind::PunchScale:
            r.from = V4(t->localScale());
            break;
        case TweenKind::Color:
            r.from = V4(*r.color);
            break;
        case TweenKind::Value:
            // Without a getter the value starts from 0.
            if (r.integer)
                r.valueFrom = r.getInt ? r.getInt() : 0;
            else
                r.valueFrom = r.getFloat ? r.getFloat() : 0.0f;
            break;
        case TweenKind::Call:
            break;
    }
}

void TweenManager::Apply(TweenRecord& r, Object* target, float t) {
    Transform* tr = AsTransform(r.kind, target);
    // A punch gets linear progress because PunchOffset eases each swing itself.
    const float e = r.kind == TweenKind::PunchScale ? t : EaseValue(r.ease, t);
    // From 2 to 6 with e = 0.25 this gives 3. Eases that overshoot, such as OutBack, take it past
    // the end for a while.
    const Vector4 lerp = r.from + (r.to - r.from) * e;
    switch (r.kind) {
        case TweenKind::Move:
            tr->SetPosition(V3(lerp));
            break;
        case TweenKind::LocalMove:
            tr->SetLocalPosition(V3(lerp));
            break;
        case TweenKind::Rotate:
        case TweenKind::LocalRotate: {
            // Literal mode passes through the angles as written, so a full turn is really made;
            // slerp takes the short arc between two orientations.
            const Quaternion q = r.literal ? math::Euler(V3(lerp)) : glm::slerp(r.qFrom, r.qTo, e);
            if (r.kind == TweenKind::Rotate)
                tr->SetRotation(q);
            else
                tr->SetLocalRotation(q);
            break;
        }
        case TweenKind::Scale:
            tr->SetLocalScale(V3(lerp));
            break;
        case TweenKind::PunchScale:
            // For a punch, `to` holds the punch vector and not an end scale; the offset is added
            // to the untouched start scale.
            tr->SetLocalScale(V3(r.from) +
                              PunchOffset(V3(r.to), r.count, r.power, r.duration, r.ease, t));
            break;
        case TweenKind::Jump:
            tr->SetPosition(JumpPosition(V3(r.from), V3(r.to), r.power, r.count, e));
            break;
        case TweenKind::Color:
            *r.color = ToColor(lerp);
            break;
        case TweenKind::Value:
            SetValue(r, r.valueFrom + (r.valueTo - r.valueFrom) * static_cast<double>(e));
            break;
        case TweenKind::Call:
            break;
    }
}

void TweenManager::Finish(TweenRecord& r, Object* target) {
    // This state lets Kill recognise a call made from the last OnUpdate below.
    r.state = TweenState::Finishing;
    Transform* tr = AsTransform(r.kind, target);
    switch (r.kind) {
        case TweenKind::Move:
        case TweenKind::Jump:
            // The end is written directly instead of through the ease, so no rounding is left in
            // the final value.
            tr->SetPosition(V3(r.to));
            break;
        case TweenKind::LocalMove:
            tr->SetLocalPosition(V3(r.to));
            break;
        case TweenKind::Rotate:
        case TweenKind::LocalRotate: {
            const Quaternion q = r.literal ? math::Euler(V3(r.to)) : r.qTo;
            if (r.kind == TweenKind::Rotate)
                tr->SetRotation(q);
            else
                tr->SetLocalRotation(q);
            break;
        }
        case TweenKind::Scale:
            tr->SetLocalScale(V3(r.to));
            break;
        case TweenKind::PunchScale:
            // A punch ends where it began, which is why Begin must have run before Finish.
            tr->SetLocalScale(V3(r.from));
            break;
        case TweenKind::Color:
            *r.color = ToColor(r.to);
            break;
        case TweenKind::Value:
            SetValue(r, r.valueTo);
            break;
        case TweenKind::Call:
            break;
    }
    if (r.onUpdate) r.onUpdate();
    // An OnUpdate that killed the tween (or destroyed its target) cancels the completion.
    if (r.state != TweenState::Finishing || (r.hasTarget && !r.target.GetObject())) {
        r.state = TweenState::Dead;
        dirty_ = true;
        return;
    }
    // Marked before the call, so inside OnComplete the tween can no longer be killed or completed
    // a second time. The slot is not yet free, so a tween created there gets another one.
    r.state = TweenState::Dead;
    dirty_ = true;
    if (r.onComplete) r.onComplete();
}

void TweenManager::SetValue(TweenRecord& r, double v) {
    if (r.integer) {
        // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
        if (r.setInt) r.setInt(static_cast<int>(std::lround(v)));
    } else if (r.setFloat) {
        r.setFloat(static_cast<float>(v));
    }
}

bool TweenManager::Kill(const TweenHandle& handle, bool complete) {
    TweenRecord* r = Get(handle);
    if (!r) return false;
    switch (r->state) {
        case TweenState::Waiting:
        case TweenState::Running:
            break;
        case TweenState::Finishing:
            // Inside its own last OnUpdate: completing is what it does already.
            if (!complete) {
                r->state = TweenState::Dead;
                dirty_ = true;
            }
            return true;
        default:
            return false;
    }
    Object* target = LiveTarget(*r);
    // With the target gone there is nothing to write to, so a requested completion turns into a
    // plain kill.
    if (!complete || (r->hasTarget && !target)) {
        r->state = TweenState::Dead;
        dirty_ = true;
        return true;
    }
    // Holds back Compact while Finish runs callbacks, so `r` and the function being called stay
    // intact.
    ++busy_;
    // A tween still in its delay has no start value yet, and a punch needs one as its end.
    if (r->state == TweenState::Waiting) Begin(*r, target);
    Finish(*r, target);
    --busy_;
    return true;
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    const ObjectId id = target->Id();
    int killed = 0;
    // Tweens that the completions start on the same target are spared.
    const size_t n = order_.size();
    // Positions stay put during the loop: completions run with busy_ above zero, so even a Clear
    // or Advance called from one cannot compact order_.
    for (size_t i = 0; i < n; ++i) {
        const uint32_t index = order_[i];
        TweenRecord& r = At(index);
        if (!r.hasTarget || r.target.Id() != id) continue;
        // Also passes over tweens that an earlier completion in this loop has already killed.
        if (r.state != TweenState::Waiting && r.state != TweenState::Running) continue;
        killed += Kill(TweenHandle(id_, index, r.generation), complete);
    }
    return killed;
}

void TweenManager::Release(TweenRecord& r, uint32_t index) {
    r.state = TweenState::Free;
    // Raising the generation invalidates the old handles. On overflow it skips 0, the generation
    // of a default handle.
    if (++r.generation == 0) r.generation = 1;
    // Drop what the callbacks hold now rather than when the slot is reused.
    r.getFloat = nullptr;
    r.setFloat = nullptr;
    r.getInt = nullptr;
    r.setInt = nullptr;
    r.onUpdate = nullptr;
    r.onComplete = nullptr;
    free_.push_back(index);
}

void TweenManager::Compact() {
    if (!dirty_) return;
    dirty_ = false;
    size_t w = 0;
    // Shifts the survivors down in place and keeps creation order: [4, 7, 9] with 7 dead becomes
    // [4, 9], and 7 goes to free_.
    for (size_t i = 0; i < order_.size(); ++i) {
        const uint32_t index = order_[i];
        TweenRecord& r = At(index);
        if (r.state == TweenState::Dead)
            Release(r, index);
        else
            order_[w++] = index;
    }
    order_.resize(w);
}

}  // namespace hl
