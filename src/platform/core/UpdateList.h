#pragma once
// The components whose Update runs this frame: those that override it, enabled, on an active
// object, in the order they were attached. A component joins when it is enabled and leaves
// when it is disabled, so hidden and pooled objects cost the frame nothing.
//
// The order is the order of attachment, as if every component stayed in one list and the loop
// skipped those not enabled: one enabled during the loop runs in the same frame when it comes
// after the component running now, and one attached during the loop waits for the next frame.
#include <cstdint>
#include <vector>

#include "platform/core/ComponentSet.h"

namespace hl {

class Component;

class UpdateList {
  public:
    void Join(Component& c);
    void Leave(Component& c);
    // Update of every listed component that has started, in order.
    void Run();
    void Clear();

    size_t size() const { return set_.size(); }

  private:
    ComponentSet set_{ComponentSet::Updates};
    std::vector<Component*> late_;  // joined during Run, due before its end (a heap)
    bool running_ = false;
    uint64_t runningOrder_ = 0;  // of the component being updated
    uint64_t runLimit_ = 0;      // components attached during the run wait for the next
};

}  // namespace hl
