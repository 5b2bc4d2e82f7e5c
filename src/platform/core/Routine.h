#pragma once
// Timed routines as C++20 coroutines. A routine body is a member function returning Routine;
// StartRoutine runs it at once up to its first co_await. Waits resume in the frame's routine
// phase, never in the frame that suspended them.
#include <coroutine>
#include <functional>
#include <memory>

namespace hl {

class Component;
class Scene;

namespace detail {

enum class WaitKind { None, Seconds, Realtime, NextFrame, Until };

struct RoutineState {
    std::coroutine_handle<> handle;
    Component* owner = nullptr;
    Scene* scene = nullptr;
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;
    uint64_t suspendFrame = 0;
    std::function<bool()> until;
    bool executing = false;
    bool finished = false;
    bool stopRequested = false;
    void Destroy();
};

// The routine being resumed right now; awaiters record their wait in it.
RoutineState* CurrentRoutine();
// Runs a routine up to its next wait (or its end).
void Resume(RoutineState& state);

}  // namespace detail

class Routine {
public:
    struct promise_type {
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();
    // Hands the coroutine frame over to the caller (the scheduler).
    std::coroutine_handle<promise_type> Release() {
        auto h = h_;
        h_ = nullptr;
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    std::coroutine_handle<promise_type> h_;
};

// Tells whether a started routine still runs, and stops it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> s) : s_(std::move(s)) {}
    bool IsRunning() const { return s_ && !s_->finished; }
    explicit operator bool() const { return IsRunning(); }
    // Safe from inside the routine itself: it ends at its next wait.
    void Stop();

private:
    std::shared_ptr<detail::RoutineState> s_;
};

struct WaitAwaiter {
    detail::WaitKind kind;
    float seconds = 0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

// While Time::timeScale is 0 (a pause) only WaitRealtime ends; the other waits hold.
// Scaled game time.
inline WaitAwaiter Wait(float seconds) { return {detail::WaitKind::Seconds, seconds, {}}; }
// Unscaled time: runs on while timeScale is 0.
inline WaitAwaiter WaitRealtime(float seconds) { return {detail::WaitKind::Realtime, seconds, {}}; }
inline WaitAwaiter NextFrame() { return {detail::WaitKind::NextFrame, 0, {}}; }
// Checked once a frame in the routine phase.
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {detail::WaitKind::Until, 0, std::move(condition)};
}

}  // namespace hl
