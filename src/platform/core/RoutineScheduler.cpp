#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace hl {

namespace {

constexpr double kTimeEpsilon = 1e-6;  // as the scene's other waits: 30 x 1/60 is 0.5

bool EarlierStart(const std::shared_ptr<detail::RoutineState>& a,
                  const std::shared_ptr<detail::RoutineState>& b) {
    return a->order < b->order;
}

}  // namespace

// std::*_heap keep the greatest first: compared the other way round, the earliest wake.
bool RoutineScheduler::LaterWake(const Timed& a, const Timed& b) {
    return a.wake > b.wake;
}

void RoutineScheduler::Start(const std::shared_ptr<detail::RoutineState>& state) {
    // Filed after later ones while a frame's routines are filed back: sorted at the end.
    if (running_) startedWhileRunning_ = true;
    state->order = nextOrder_++;
    detail::Resume(*state);
    File(state);
}

void RoutineScheduler::File(StatePtr state) {
    if (state->finished) return;
    switch (state->wait) {
        case detail::WaitKind::Seconds:
            gameTime_.push_back({state->wakeTime, std::move(state)});
            std::push_heap(gameTime_.begin(), gameTime_.end(), LaterWake);
            break;
        case detail::WaitKind::Realtime:
            realTime_.push_back({state->wakeTime, std::move(state)});
            std::push_heap(realTime_.begin(), realTime_.end(), LaterWake);
            break;
        default:
            everyFrame_.push_back(std::move(state));
            break;
    }
}

void RoutineScheduler::TakeDue(std::vector<Timed>& queue, double now, std::vector<StatePtr>& out) {
    while (!queue.empty() && now + kTimeEpsilon >= queue.front().wake) {
        std::pop_heap(queue.begin(), queue.end(), LaterWake);
        out.push_back(std::move(queue.back().state));
        queue.pop_back();
    }
}

void RoutineScheduler::Run(uint64_t frame) {
    // Everything that may resume now, in start order: the every-frame list is in that order
    // already, the due timed ones are sorted in.
    candidates_.clear();
    candidates_.swap(everyFrame_);
    // Room for every routine there is, in both lists (they trade places each frame): the
    // number due at once varies, and its peaks would otherwise allocate in the middle of play.
    const size_t all = candidates_.size() + gameTime_.size() + realTime_.size();
    candidates_.reserve(all);
    everyFrame_.reserve(all);
    const auto sortedEnd = static_cast<std::ptrdiff_t>(candidates_.size());
    TakeDue(gameTime_, Time::timeD, candidates_);
    TakeDue(realTime_, Time::unscaledTimeD, candidates_);
    std::sort(candidates_.begin() + sortedEnd, candidates_.end(), EarlierStart);
    std::inplace_merge(candidates_.begin(), candidates_.begin() + sortedEnd, candidates_.end(),
                       EarlierStart);

    // Routines started during the loop go to everyFrame_ or the queues, and wait for the
    // next frame as they suspended in this one.
    // A pause (timeScale 0) holds every routine but those waiting on real time: a frame of
    // no game time is no frame to a routine.
    const bool paused = Time::timeScale == 0;
    running_ = true;
    startedWhileRunning_ = false;
    for (StatePtr& st : candidates_) {
        if (st->finished) continue;
        bool ready = false;
        if (!st->executing && frame > st->suspendFrame) {
            switch (st->wait) {
                case detail::WaitKind::Seconds:
                case detail::WaitKind::Realtime:
                    ready = true;  // due
                    break;
                case detail::WaitKind::Until:
                    ready = !paused && (!st->until || st->until());
                    break;
                default:
                    ready = !paused;  // waiting only for the next frame
                    break;
            }
        }
        if (ready) detail::Resume(*st);
        // The usual case, without a call: back to the list of the next frame.
        if (!st->finished && st->wait != detail::WaitKind::Seconds &&
            st->wait != detail::WaitKind::Realtime)
            everyFrame_.push_back(std::move(st));
        else
            File(std::move(st));
    }
    running_ = false;
    candidates_.clear();
    // Those started in the loop were appended after later ones filed back.
    if (startedWhileRunning_) std::sort(everyFrame_.begin(), everyFrame_.end(), EarlierStart);
}

void RoutineScheduler::Clear() {
    for (StatePtr& s : everyFrame_) s->Destroy();
    for (Timed& t : gameTime_) t.state->Destroy();
    for (Timed& t : realTime_) t.state->Destroy();
    everyFrame_.clear();
    gameTime_.clear();
    realTime_.clear();
}

}  // namespace hl
