#include "platform/core/UpdateList.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace hl {

namespace {

bool Earlier(const Component* a, const Component* b) {
    return a->updateOrder() < b->updateOrder();
}
// std::*_heap keep the greatest first: compared the other way round, the earliest.
bool Later(const Component* a, const Component* b) {
    return a->updateOrder() > b->updateOrder();
}

}  // namespace

void UpdateList::Enrol(Component& c) {
    if (c.updateOrder_ == 0) c.updateOrder_ = nextOrder_++;
}

void UpdateList::Join(Component& c) {
    if (c.updateOrder_ == 0 || c.updateListed_ || c.updateJoined_) return;
    c.updateJoined_ = true;
    joined_.push_back(&c);
    if (running_ && c.updateOrder_ > runningOrder_ && c.updateOrder_ < runLimit_) {
        late_.push_back(&c);
        std::push_heap(late_.begin(), late_.end(), Later);
    }
}

void UpdateList::Leave(Component& c) {
    if (c.updateListed_) {
        c.updateListed_ = false;
        auto it = std::lower_bound(listed_.begin(), listed_.end(), c.updateOrder_,
                                   [](const Entry& e, uint64_t order) { return e.order < order; });
        if (it != listed_.end() && it->component == &c) {
            it->component = nullptr;
            ++holes_;
        }
    }
    if (c.updateJoined_) {
        c.updateJoined_ = false;
        std::erase(joined_, &c);
        if (std::erase(late_, &c) > 0) std::make_heap(late_.begin(), late_.end(), Later);
    }
}

// The joined components sorted into the list, and the holes closed.
void UpdateList::Merge() {
    if (joined_.empty() && holes_ * 4 <= listed_.size()) return;
    std::sort(joined_.begin(), joined_.end(), Earlier);
    merged_.clear();
    merged_.reserve(listed_.size() - holes_ + joined_.size());
    size_t j = 0;
    auto takeJoined = [&] {
        Component* c = joined_[j++];
        c->updateJoined_ = false;
        c->updateListed_ = true;
        merged_.push_back({c->updateOrder_, c});
    };
    for (const Entry& e : listed_) {
        if (!e.component) continue;
        while (j < joined_.size() && joined_[j]->updateOrder_ < e.order) takeJoined();
        merged_.push_back(e);
    }
    while (j < joined_.size()) takeJoined();
    listed_.swap(merged_);
    joined_.clear();
    holes_ = 0;
}

void UpdateList::Run() {
    Merge();
    running_ = true;
    runLimit_ = nextOrder_;
    const size_t n = listed_.size();
    size_t i = 0;
    for (;;) {
        while (i < n && !listed_[i].component) ++i;
        Component* c = nullptr;
        if (!late_.empty() && (i >= n || late_.front()->updateOrder_ < listed_[i].order)) {
            std::pop_heap(late_.begin(), late_.end(), Later);
            c = late_.back();
            late_.pop_back();
        } else if (i < n) {
            c = listed_[i++].component;
        } else {
            break;
        }
        runningOrder_ = c->updateOrder_;
        if (c->started_ && c->enabled_ && c->go_->activeInHierarchy()) c->Update();
    }
    running_ = false;
    late_.clear();
}

void UpdateList::Clear() {
    for (const Entry& e : listed_)
        if (e.component) e.component->updateListed_ = false;
    for (Component* c : joined_) c->updateJoined_ = false;
    listed_.clear();
    joined_.clear();
    late_.clear();
    holes_ = 0;
}

}  // namespace hl
