#pragma once
// Components kept in the order they were attached, cheap to join and leave: the frame's Update
// list and the scene's lists of enabled components by type are made of these. A component
// that joins waits aside until the set is next settled, when it is sorted into place; one that
// leaves is found by its order and leaves a hole, closed at a later settling.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hl {

class Component;

class ComponentSet {
  public:
    struct Entry {
        uint64_t order;
        Component* component;  // null where one left
    };
    // Each component can be in one set of each kind (its flags are kept on the component).
    enum Kind { Updates = 0, EnabledOfType = 1, OfType = 2 };

    explicit ComponentSet(Kind kind) : kind_(kind) {}

    void Join(Component& c);
    void Leave(Component& c);
    bool Contains(const Component& c) const;
    // Sorts in those that joined and closes the holes (when there are enough of them).
    void Settle();
    // In order, holes (null) included; settle first to see those that joined since.
    const std::vector<Entry>& entries() const { return listed_; }
    size_t size() const { return listed_.size() - holes_ + joined_.size(); }
    void Clear();

    // While one lives, the set is not settled: its entries stay where they are.
    class Visit {
      public:
        explicit Visit(ComponentSet& set) : set_(set) { ++set_.visits_; }
        ~Visit() { --set_.visits_; }
        Visit(const Visit&) = delete;
        Visit& operator=(const Visit&) = delete;

      private:
        ComponentSet& set_;
    };

  private:
    Kind kind_;
    std::vector<Entry> listed_;  // sorted by order
    std::vector<Entry> merged_;  // scratch of Settle
    // Joined since the last settling, with their order beside them: sorting them reads no
    // component, and those joined in order (the usual case) need no sort.
    std::vector<Entry> joined_;
    size_t holes_ = 0;
    int visits_ = 0;
};

}  // namespace hl
