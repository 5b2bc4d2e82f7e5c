#include "platform/render/gl/BodyClock.h"

#include <algorithm>

#include "platform/render/Animator.h"
#include "platform/render/art/BodyPose.h"

namespace hl {

void BodyClock::BeginFrame(float dt) {
    dt_ = std::max(dt, 0.0f);
    ++frame_;
    std::erase_if(bodies_, [&](const auto& entry) { return entry.second.seen + 1 < frame_; });
}

const BodyTime& BodyClock::Sample(const Animator& animator) {
    BodyTime& b = bodies_[Key(animator.Id())];
    if (b.seen == frame_) return b;
    const bool fresh = b.triggerCount < 0;
    if (b.triggerCount != animator.triggerCount || b.state != animator.lastTrigger) {
        // A body seen for the first time starts in its state with no fade.
        if (!fresh && b.time > 0) {
            b.fromState = b.state;
            b.fromTime = b.time;
        } else {
            b.fromState.clear();
        }
        b.state = animator.lastTrigger;
        b.triggerCount = animator.triggerCount;
        b.time = 0;
    } else {
        const float step = dt_ * std::max(animator.speed, 0.0f);
        b.time += step;
        if (!b.fromState.empty()) {
            b.fromTime += step;
            if (b.time > kPoseBlendSeconds) b.fromState.clear();
        }
    }
    b.seen = frame_;
    return b;
}

const BodyTime* BodyClock::Find(const Animator& animator) const {
    const auto it = bodies_.find(Key(animator.Id()));
    return it == bodies_.end() ? nullptr : &it->second;
}

}  // namespace hl
