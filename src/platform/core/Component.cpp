#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace hl {

Component::~Component() {
    StopAllRoutines();
    if (go_ && go_->scene() && behaviourIndex_ >= 0) go_->scene()->UnlistBehaviour(*this);
}

Transform* Component::transform() const {
    return go_ ? &go_->transform() : nullptr;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && go_ && go_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!go_ || !go_->activeInHierarchy()) return;
    if (on)
        go_->scene()->EnableComponent(*this);
    else
        go_->scene()->DisableComponent(*this, false);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    auto h = routine.Release();
    if (!h) return {};
    // Like a routine on a hidden object elsewhere: it never runs.
    if (!go_ || !go_->activeInHierarchy()) {
        h.destroy();
        return {};
    }
    auto state = std::make_shared<detail::RoutineState>();
    state->handle = h;
    state->owner = this;
    state->scene = go_->scene();
    // Drop finished routines so a component that starts many keeps a short list.
    std::erase_if(routines_, [](const auto& s) { return s->finished; });
    routines_.push_back(state);
    go_->scene()->StartRoutineState(state);
    return RoutineHandle(state);
}

void Component::StopRoutine(RoutineHandle& handle) {
    handle.Stop();
}

void Component::StopAllRoutines() {
    auto list = std::move(routines_);
    routines_.clear();
    for (auto& s : list) RoutineHandle(s).Stop();
}

void Component::Invoke(std::function<void()> fn, float delay) {
    if (!go_ || !go_->scene()) return;
    go_->scene()->AddTimer(this, delay, std::move(fn));
}

void Component::CancelInvoke() {
    if (go_ && go_->scene()) go_->scene()->CancelTimers(this);
}

}  // namespace hl
