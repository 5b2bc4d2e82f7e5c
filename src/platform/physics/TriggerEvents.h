#pragma once
// Trigger enters from one step to the next: which collider pairs touch after each step, which of
// them did not after the one before, and the calls that tell both sides. Calls are made after
// the step, never from inside the solver.
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/PairSet.h"

namespace hl {
class Collider;
class Component;
}  // namespace hl

namespace hl::physics {

class TriggerEvents {
  public:
    // Starts the step's list of touching pairs.
    void Begin();
    // A pair touching at the end of the step; the key names the pair (repeats are ignored),
    // the orders are the colliders' creation orders.
    void Touch(uint64_t key, Collider* a, uint64_t orderA, Collider* b, uint64_t orderB);
    // Ends the list: pairs that touch now and did not before become this step's enters.
    void End();
    // OnTriggerEnter on both sides of each enter of the last step, in creation order of the
    // pairs. A side is skipped once either collider has left the world.
    void Deliver();
    void Reset();

    int touchingCount() const { return static_cast<int>(touching_.size()); }
    long long enterCount() const { return enterCount_; }

  private:
    struct Enter {
        ObjectRef<Collider> first;
        ObjectRef<Collider> second;
        uint64_t orderFirst;
        uint64_t orderSecond;
    };
    void DeliverSide(const ObjectRef<Collider>& self, const ObjectRef<Collider>& other);

    PairSet touching_;  // after the last step
    PairSet next_;      // filled by this one
    std::vector<Enter> enters_;
    std::vector<Enter> spare_;  // the room of the last batch delivered
    std::vector<ObjectRef<Component>> receivers_;
    long long enterCount_ = 0;
};

}  // namespace hl::physics
