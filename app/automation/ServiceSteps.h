#pragma once
// Scenario steps that reach the outside services:
//
//   {"do": "ads", "outcome": "skip"}
//       from now on ads end with this outcome (finish, skip, fail or none), as --ads sets it.
//   {"do": "until", "event": {"service": "analytics", "name": "completed"}, "timeout": 120}
//       runs frames until the events log has a line, written after the step began, in which
//       every given key has the given value (numbers within float rounding; a nested object
//       matches when its given keys match). Fails after `timeout` seconds of game time.
//
// The runner checks and runs them through the functions below.
#include <atomic>
#include <string>

#include "platform/data/Json.h"

namespace hl {

// What is wrong with an "ads" step's outcome, or "".
std::string AdsOutcomeProblem(const Json& outcome);
bool RunAdsStep(const Json& step, std::string& error);

// What is wrong with an until step's "event", or "".
std::string EventPatternProblem(const Json& event);

// Watches the events log for a line matching `event`, from construction on.
class EventWatch {
  public:
    explicit EventWatch(const Json& event);
    ~EventWatch();
    EventWatch(const EventWatch&) = delete;
    EventWatch& operator=(const EventWatch&) = delete;

    // False when no events log is running (nothing can match).
    bool watching() const { return listener_ != 0; }
    bool seen() const { return seen_; }

  private:
    Json event_;
    int listener_ = 0;
    std::atomic<bool> seen_{false};
};

// Whether every key given in `pattern` has its value in `line`.
bool EventMatches(const Json& pattern, const Json& line);

}  // namespace hl
