#pragma once
// How long each animated body has been in its animator's current state. A state starts again
// at every trigger (also the same one fired twice), and remembers where it came from so that
// the pose fades over instead of snapping. Time runs at the animator's speed.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/core/Object.h"

namespace hl {

class Animator;

struct BodyTime {
    std::string state;
    float time = 0;
    std::string fromState;  // empty: no fade
    float fromTime = 0;
    int triggerCount = -1;
    uint64_t seen = 0;  // the frame it was last asked for
};

class BodyClock {
  public:
    // Call once per frame before Sample; drops bodies not sampled in the previous frame.
    void BeginFrame(float dt);
    // The state and time of `animator` this frame (advanced by dt * speed once per frame).
    const BodyTime& Sample(const Animator& animator);
    // What Sample last gave for `animator`; null for a body not seen.
    const BodyTime* Find(const Animator& animator) const;
    size_t size() const { return bodies_.size(); }

  private:
    static uint64_t Key(ObjectId id) { return (uint64_t(id.generation) << 32) | id.index; }
    std::unordered_map<uint64_t, BodyTime> bodies_;
    uint64_t frame_ = 0;
    float dt_ = 0;
};

}  // namespace hl
