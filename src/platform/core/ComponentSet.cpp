#include "platform/core/ComponentSet.h"

#include <algorithm>

#include "platform/core/Component.h"

namespace hl {

// A component's place in a set of each kind, kept on the component: out of it, sorted in, or
// the i-th of those waiting (i + 1).
namespace {
constexpr uint32_t kOut = 0;
constexpr uint32_t kListed = ~0u;
}  // namespace

void ComponentSet::Join(Component& c) {
    uint32_t& place = c.inSet_[kind_];
    if (place != kOut) return;
    place = static_cast<uint32_t>(joined_.size()) + 1;
    joined_.push_back({c.attachOrder_, &c});
}

void ComponentSet::Leave(Component& c) {
    uint32_t& place = c.inSet_[kind_];
    if (place == kListed) {
        auto it = std::lower_bound(listed_.begin(), listed_.end(), c.attachOrder_,
                                   [](const Entry& e, uint64_t order) { return e.order < order; });
        if (it != listed_.end() && it->component == &c) {
            it->component = nullptr;
            ++holes_;
        }
    } else if (place != kOut) {
        // The last one waiting takes its place: many made and gone within a frame cost each
        // the same.
        const Entry last = joined_.back();
        joined_[place - 1] = last;
        last.component->inSet_[kind_] = place;
        joined_.pop_back();
    }
    place = kOut;
}

bool ComponentSet::Contains(const Component& c) const {
    return c.inSet_[kind_] != kOut;
}

void ComponentSet::Settle() {
    if (visits_ > 0 || (joined_.empty() && holes_ * 4 <= listed_.size())) return;
    auto earlier = [](const Entry& a, const Entry& b) { return a.order < b.order; };
    if (!std::is_sorted(joined_.begin(), joined_.end(), earlier))
        std::sort(joined_.begin(), joined_.end(), earlier);
    merged_.clear();
    merged_.reserve(listed_.size() - holes_ + joined_.size());
    size_t j = 0;
    auto takeJoined = [&] {
        const Entry& e = joined_[j++];
        e.component->inSet_[kind_] = kListed;
        merged_.push_back(e);
    };
    for (const Entry& e : listed_) {
        if (!e.component) continue;
        while (j < joined_.size() && joined_[j].order < e.order) takeJoined();
        merged_.push_back(e);
    }
    while (j < joined_.size()) takeJoined();
    listed_.swap(merged_);
    joined_.clear();
    holes_ = 0;
}

void ComponentSet::Clear() {
    for (const Entry& e : listed_)
        if (e.component) e.component->inSet_[kind_] = kOut;
    for (const Entry& e : joined_) e.component->inSet_[kind_] = kOut;
    listed_.clear();
    joined_.clear();
    holes_ = 0;
}

}  // namespace hl
