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
    if (c.updateOrder_ == 0 || c.updateSlot_ >= 0 || c.updateJoined_) return;
    c.updateJoined_ = true;
    joined_.push_back(&c);
    if (running_ && c.updateOrder_ > runningOrder_ && c.updateOrder_ < runLimit_) {
        late_.push_back(&c);
        std::push_heap(late_.begin(), late_.end(), Later);
    }
}

void UpdateList::Leave(Component& c) {
    if (c.updateSlot_ >= 0) {
        listed_[static_cast<size_t>(c.updateSlot_)] = nullptr;
        c.updateSlot_ = -1;
        ++holes_;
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
    auto take = [&](Component* c) {
        c->updateSlot_ = static_cast<int32_t>(merged_.size());
        c->updateJoined_ = false;
        merged_.push_back(c);
    };
    size_t j = 0;
    for (Component* c : listed_) {
        if (!c) continue;
        while (j < joined_.size() && Earlier(joined_[j], c)) take(joined_[j++]);
        take(c);
    }
    while (j < joined_.size()) take(joined_[j++]);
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
        while (i < n && !listed_[i]) ++i;
        Component* c = nullptr;
        if (!late_.empty() && (i >= n || Earlier(late_.front(), listed_[i]))) {
            std::pop_heap(late_.begin(), late_.end(), Later);
            c = late_.back();
            late_.pop_back();
        } else if (i < n) {
            c = listed_[i++];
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
    for (Component* c : listed_)
        if (c) c->updateSlot_ = -1;
    for (Component* c : joined_) c->updateJoined_ = false;
    listed_.clear();
    joined_.clear();
    late_.clear();
    holes_ = 0;
}

}  // namespace hl
