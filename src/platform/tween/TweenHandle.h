#pragma once
// A handle to one running tween. It is a plain value: copies name the same tween, and a handle
// whose tween has ended, was killed or whose scene is gone reads as inactive and ignores calls.
// The setters return the handle so that a tween is configured where it is made:
//
//   Tween::Scale(button, Vector3(1), 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f);
//
// Ease, delay and time-scale settings take effect as long as the tween has not started.
#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"

namespace hl {

class TweenHandle {
  public:
    TweenHandle() = default;

    TweenHandle SetEase(Ease ease);
    // Seconds to wait before the tween reads its start value and begins.
    TweenHandle SetDelay(float seconds);
    // Advance with real time, unaffected by Time::timeScale.
    TweenHandle SetIgnoreTimeScale(bool ignore = true);
    // Called after every change of the value, the last one included.
    TweenHandle OnUpdate(std::function<void()> fn);
    // Called once, after the end value is set.
    TweenHandle OnComplete(std::function<void()> fn);

    // complete: set the end value and call OnUpdate and OnComplete; otherwise leave the value
    // where it is and call nothing. False when there was nothing to kill.
    bool Kill(bool complete = false);
    // Waiting for its delay or running.
    bool IsActive() const;

    bool operator==(const TweenHandle&) const = default;

  private:
    friend class TweenManager;
    TweenHandle(uint32_t manager, uint32_t index, uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}

    uint32_t manager_ = 0;  // 0 names no manager
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace hl
