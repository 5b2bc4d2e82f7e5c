#pragma once
// How long each animated body has been in its animator's current state. A state starts again
// at every trigger (also the same one fired twice), and remembers where it came from so that
// the pose fades over instead of snapping. Time runs at the animator's speed.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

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
    // Call once per frame before Sample; bodies not sampled in the previous frame are gone.
    void BeginFrame(float dt);
    // The state and time of `animator` this frame (advanced by dt * speed once per frame).
    const BodyTime& Sample(const Animator& animator);
    // What Sample last gave for `animator`; null for a body not seen or gone.
    const BodyTime* Find(const Animator& animator) const;
    // Bodies kept: those sampled this frame or the one before.
    size_t size() const;

  private:
    // Open addressing on the animator's id, over bodies that stay where they are (a sampled
    // body is held by reference for the rest of the frame). A body gone leaves its slot and its
    // strings' memory to the next one, so a crowd that changes allocates nothing; the table is
    // rebuilt from the live bodies when the gone ones fill it up.
    struct Slot {
        uint64_t key = 0;  // 0: never used
        uint32_t body = 0;
    };
    static uint64_t Key(ObjectId id) { return (uint64_t(id.generation) << 32) | id.index; }
    bool Live(const BodyTime& b) const { return b.seen + 1 >= frame_; }
    size_t Home(uint64_t key) const;
    void Rebuild(size_t capacity);

    std::vector<Slot> slots_;
    std::vector<Slot> spare_;  // the other buffer of a rebuild
    size_t used_ = 0;          // slots ever keyed, gone ones included
    std::deque<BodyTime> bodies_;
    std::vector<uint32_t> free_;  // bodies no slot names
    uint64_t frame_ = 0;
    float dt_ = 0;
};

}  // namespace hl
