#pragma once
// The components whose Update runs this frame: those that override it, enabled, on an active
// object, in the order they were attached. A component joins when it is enabled and leaves
// when it is disabled, so hidden and pooled objects cost the frame nothing.
//
// The order is the order of attachment, as if every component stayed in one list and the loop
// skipped those not enabled: one enabled during the loop runs in the same frame when it comes
// after the component running now, and one attached during the loop waits for the next frame.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hl {

class Component;

class UpdateList {
  public:
    // A component's place in the order, given once when it is attached.
    void Enrol(Component& c);
    void Join(Component& c);
    void Leave(Component& c);
    // Update of every listed component that has started, in order.
    void Run();
    void Clear();

    size_t size() const { return listed_.size() - holes_ + joined_.size(); }

  private:
    void Merge();

    // Sorted by order: a leaving component is found without touching the others.
    struct Entry {
        uint64_t order;
        Component* component;  // null where one left
    };
    std::vector<Entry> listed_;
    std::vector<Entry> merged_;       // scratch of Merge
    std::vector<Component*> joined_;  // since the last merge, in any order
    std::vector<Component*> late_;    // joined during Run, due before its end (a heap)
    size_t holes_ = 0;
    uint64_t nextOrder_ = 1;
    bool running_ = false;
    uint64_t runningOrder_ = 0;  // of the component being updated
    uint64_t runLimit_ = 0;      // components enrolled during the run wait for the next
};

}  // namespace hl
