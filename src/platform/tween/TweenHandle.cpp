/*
 * Adjusts or ends a tween through its handle, looking the record up again on each call. A handle
 * may therefore outlive its tween: the setters then change nothing and still return a handle, so a
 * chain of calls carries on.
 */
#include "platform/tween/TweenHandle.h"

#include <algorithm>
#include <utility>

#include "platform/tween/TweenManager.h"

namespace hl {

namespace {
// A record in a state other than Waiting or Running counts as gone, even if the manager still
// finds it.
TweenRecord* Live(const TweenHandle& h) {
    TweenManager* m = TweenManager::Of(h);
    TweenRecord* r = m ? m->Get(h) : nullptr;
    return r && (r->state == TweenState::Waiting || r->state == TweenState::Running) ? r : nullptr;
}
}  // namespace

TweenHandle TweenHandle::SetEase(Ease ease) {
    if (TweenRecord* r = Live(*this)) r->ease = ease;
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) {
    // Once the tween is running its delay is spent, so a later change is ignored.
    if (TweenRecord* r = Live(*this); r && r->state == TweenState::Waiting)
        r->delay = std::max(seconds, 0.0f);
    return *this;
}

TweenHandle TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (TweenRecord* r = Live(*this)) r->ignoreTimeScale = ignore;
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> fn) {
    if (TweenRecord* r = Live(*this)) r->onUpdate = std::move(fn);
    return *this;
}

// Replaces the earlier function; there is one slot, not a list.
TweenHandle TweenHandle::OnComplete(std::function<void()> fn) {
    if (TweenRecord* r = Live(*this)) r->onComplete = std::move(fn);
    return *this;
}

bool TweenHandle::Kill(bool complete) {
    TweenManager* m = TweenManager::Of(*this);
    return m && m->Kill(*this, complete);
}

bool TweenHandle::IsActive() const {
    return Live(*this) != nullptr;
}

}  // namespace hl
