#include "platform/core/ComponentSet.h"

#include <algorithm>

#include "platform/core/Component.h"

namespace hl {

void ComponentSet::Join(Component& c) {
    Component::SetFlags& f = c.inSet_[kind_];
    if (f.listed || f.joined) return;
    f.joined = true;
    f.joinedAt = static_cast<uint32_t>(joined_.size());
    joined_.push_back({c.attachOrder_, &c});
}

void ComponentSet::Leave(Component& c) {
    Component::SetFlags& f = c.inSet_[kind_];
    if (f.listed) {
        f.listed = false;
        auto it = std::lower_bound(listed_.begin(), listed_.end(), c.attachOrder_,
                                   [](const Entry& e, uint64_t order) { return e.order < order; });
        if (it != listed_.end() && it->component == &c) {
            it->component = nullptr;
            ++holes_;
        }
    }
    if (f.joined) {
        // The last one waiting takes its place: many made and gone within a frame cost each
        // the same.
        f.joined = false;
        const Entry last = joined_.back();
        joined_[f.joinedAt] = last;
        last.component->inSet_[kind_].joinedAt = f.joinedAt;
        joined_.pop_back();
    }
}

bool ComponentSet::Contains(const Component& c) const {
    const Component::SetFlags& f = c.inSet_[kind_];
    return f.listed || f.joined;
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
        Component::SetFlags& f = e.component->inSet_[kind_];
        f.joined = false;
        f.listed = true;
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
        if (e.component) e.component->inSet_[kind_].listed = false;
    for (const Entry& e : joined_) e.component->inSet_[kind_].joined = false;
    listed_.clear();
    joined_.clear();
    holes_ = 0;
}

}  // namespace hl
