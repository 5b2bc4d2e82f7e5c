#include "platform/core/UpdateList.h"

#include <algorithm>

#include "platform/core/Component.h"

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
    // The components lie all over the heap: those a few places ahead are asked for while the
    // current one runs. Their objects are not read: a listed component is enabled on an
    // active object, as it leaves the list the moment either changes.
    constexpr size_t kAhead = 6;
    size_t i = 0;
    for (;;) {
        Component* c = nullptr;
        if (!late_.empty() && (i >= n || late_.front()->attachOrder_ < listed[i].order)) {
            std::pop_heap(late_.begin(), late_.end(), Later);
            c = late_.back();
            late_.pop_back();
        } else if (i < n) {
            if (i + kAhead < n)
                if (const Component* ahead = listed[i + kAhead].component) {
                    __builtin_prefetch(ahead);
                    __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
                }
            c = listed[i++].component;
            if (!c) continue;
        } else {
            break;
        }
        runningOrder_ = c->attachOrder_;
        if (c->started_) c->Update();
    }
    running_ = false;
    late_.clear();
}

void UpdateList::Clear() {
    set_.Clear();
    late_.clear();
}

}  // namespace hl
