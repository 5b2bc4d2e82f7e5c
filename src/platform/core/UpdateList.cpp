#include "platform/core/UpdateList.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace hl {

namespace {

// std::*_heap keep the greatest first: compared the other way round, the earliest.
bool Later(const Component* a, const Component* b) {
    return a->attachOrder() > b->attachOrder();
}

}  // namespace

void UpdateList::Join(Component& c) {
    if (!c.wantsUpdate_ || set_.Contains(c)) return;
    set_.Join(c);
    if (running_ && c.attachOrder_ > runningOrder_ && c.attachOrder_ < runLimit_) {
        late_.push_back(&c);
        std::push_heap(late_.begin(), late_.end(), Later);
    }
}

void UpdateList::Leave(Component& c) {
    if (!set_.Contains(c)) return;
    set_.Leave(c);
    if (std::erase(late_, &c) > 0) std::make_heap(late_.begin(), late_.end(), Later);
}

void UpdateList::Run() {
    set_.Settle();
    running_ = true;
    runLimit_ = Component::NextAttachOrder();
    const std::vector<ComponentSet::Entry>& listed = set_.entries();
    const size_t n = listed.size();
    size_t i = 0;
    // The components and their objects lie all over the heap: those a few places ahead are
    // asked for while the current one runs.
    constexpr size_t kAhead = 4;
    for (;;) {
        while (i < n && !listed[i].component) ++i;
        if (i + 2 * kAhead < n)
            if (const Component* ahead = listed[i + 2 * kAhead].component)
                __builtin_prefetch(ahead);
        if (i + kAhead < n)
            if (const Component* ahead = listed[i + kAhead].component)
                __builtin_prefetch(ahead->go_);
        Component* c = nullptr;
        if (!late_.empty() && (i >= n || late_.front()->attachOrder_ < listed[i].order)) {
            std::pop_heap(late_.begin(), late_.end(), Later);
            c = late_.back();
            late_.pop_back();
        } else if (i < n) {
            c = listed[i++].component;
        } else {
            break;
        }
        runningOrder_ = c->attachOrder_;
        if (c->started_ && c->enabled_ && c->go_->activeInHierarchy()) c->Update();
    }
    running_ = false;
    late_.clear();
}

void UpdateList::Clear() {
    set_.Clear();
    late_.clear();
}

}  // namespace hl
