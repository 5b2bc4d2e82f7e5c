/*
 * Runs coroutine routines from one wait to the next. Resume publishes the state in gCurrent, and a
 * co_await on a WaitAwaiter writes into that state what it waits for, which the scheduler then
 * reads. A routine stopped while it executes is only marked, and its frame is destroyed once it
 * has suspended.
 */
#include "platform/core/Routine.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/core/Time.h"

namespace hl {

namespace detail {

namespace {
RoutineState* gCurrent = nullptr;
}

RoutineState* CurrentRoutine() {
    return gCurrent;
}

void RoutineState::Destroy() {
    finished = true;
    if (handle) {
        auto h = handle;
        // Cleared first, since destroying the frame runs the destructors of its locals, which may
        // get back here.
        handle = nullptr;
        h.destroy();
    }
    until = nullptr;
}

// Runs the routine up to its next wait; defined here so the scene and StartRoutine share it.
void Resume(RoutineState& st) {
    if (st.finished || st.executing || !st.handle) return;
    // Routines nest when one starts another; the outer one must be current again for its own next
    // wait.
    RoutineState* prev = gCurrent;
    gCurrent = &st;
    st.executing = true;
    // Stays None if the routine suspends on something other than a WaitAwaiter.
    st.wait = WaitKind::None;
    st.handle.resume();
    st.executing = false;
    gCurrent = prev;
    if (st.stopRequested || st.handle.done()) st.Destroy();
}

}  // namespace detail

void Routine::promise_type::unhandled_exception() {
    // Game code does not throw; an escaped exception is a programming error.
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "routine: uncaught exception: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "routine: uncaught exception\n");
    }
    std::abort();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

void RoutineHandle::Stop() {
    if (!s_ || s_->finished) return;
    if (s_->executing)
        s_->stopRequested = true;  // ends when it next suspends
    else
        s_->Destroy();
}

void WaitAwaiter::await_suspend(std::coroutine_handle<>) const {
    detail::RoutineState* st = detail::CurrentRoutine();
    if (!st) {
        std::fprintf(stderr,
                     "routine: co_await Wait outside a started routine; use StartRoutine\n");
        std::abort();
    }
    st->wait = kind;
    // The scheduler resumes only in a later frame than this one.
    st->suspendFrame = Time::frameCount;
    switch (kind) {
        case detail::WaitKind::Seconds:
            // Game time: Wait(0.5f) at 10.0 wakes at 10.5.
            st->wakeTime = Time::timeD + seconds;
            break;
        case detail::WaitKind::Realtime:
            st->wakeTime = Time::unscaledTimeD + seconds;
            break;
        case detail::WaitKind::Until:
            st->until = until;
            break;
        default:
            break;
    }
}

}  // namespace hl
