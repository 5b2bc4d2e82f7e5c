#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace hl {

Component::~Component() {
    StopAllRoutines();
    if (go_ && go_->scene()) go_->scene()->ForgetComponent(*this);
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
    auto state =
        std::allocate_shared<detail::RoutineState>(detail::PooledAllocator<detail::RoutineState>());
    state->handle = h;
    state->owner = this;
    state->scene = go_->scene();
    if (!routines_)
        routines_ = std::make_unique<std::vector<std::shared_ptr<detail::RoutineState>>>();
    // Drop finished routines so a component that starts many keeps a short list.
    std::erase_if(*routines_, [](const auto& s) { return s->finished; });
    routines_->push_back(state);
    go_->scene()->StartRoutineState(state);
    return RoutineHandle(state);
}

void Component::StopRoutine(RoutineHandle& handle) {
    handle.Stop();
}

void Component::StopAllRoutines() {
    if (!routines_ || routines_->empty()) return;
    // Stopping may run code that starts routines; the list keeps its room for the next show.
    std::vector<std::shared_ptr<detail::RoutineState>> list;
    list.swap(*routines_);
    for (auto& s : list) RoutineHandle(s).Stop();
    list.clear();
    if (routines_->empty()) routines_->swap(list);
}

void Component::Invoke(std::function<void()> fn, float delay) {
    if (!go_ || !go_->scene()) return;
    go_->scene()->AddTimer(this, delay, std::move(fn));
}

void Component::CancelInvoke() {
    if (go_ && go_->scene()) go_->scene()->CancelTimers(this);
}

}  // namespace hl
