#pragma once
// The scene's running routines, resumed in the frame's routine phase in the order they were
// started. A routine waiting for a time sits in a queue by its wake time and costs the frame
// nothing until it is due; those waiting for the next frame or a condition are looked at every
// frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Routine.h"

namespace hl {

class RoutineScheduler {
  public:
    // Runs a routine just started up to its first wait, then keeps it.
    void Start(const std::shared_ptr<detail::RoutineState>& state);
    // Resumes, in start order, every routine whose wait is over and that did not suspend in
    // frame `frame`.
    void Run(uint64_t frame);
    // Ends every routine.
    void Clear();

  private:
    using StatePtr = std::shared_ptr<detail::RoutineState>;
    struct Timed {
        double wake;
        StatePtr state;
    };
    static bool LaterWake(const Timed& a, const Timed& b);
    // Into the queue its wait needs; a finished one is let go.
    void File(StatePtr state);
    // Moves the due ones of `queue` into candidates_.
    static void TakeDue(std::vector<Timed>& queue, double now, std::vector<StatePtr>& out);

    uint64_t nextOrder_ = 1;
    std::vector<StatePtr> everyFrame_;  // next frame, a condition, or not waiting
    std::vector<Timed> gameTime_;       // heaps, earliest wake first
    std::vector<Timed> realTime_;
    std::vector<StatePtr> candidates_;  // of the frame being run
    bool running_ = false;              // filing back the frame's routines
    bool startedWhileRunning_ = false;
};

}  // namespace hl
