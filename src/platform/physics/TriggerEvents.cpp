#include "platform/physics/TriggerEvents.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace hl::physics {

namespace {

bool BothIn(const ObjectRef<Collider>& a, const ObjectRef<Collider>& b) {
    const Collider* x = a.get();
    const Collider* y = b.get();
    return x && y && x->isInWorld() && y->isInWorld();
}

}  // namespace

void TriggerEvents::Begin() {
    enters_.clear();
    next_.Clear();
}

void TriggerEvents::Touch(uint64_t key, Collider* a, uint64_t orderA, Collider* b,
                          uint64_t orderB) {
    if (!next_.Insert(key) || touching_.Contains(key)) return;
    if (orderA > orderB) {
        std::swap(a, b);
        std::swap(orderA, orderB);
    }
    enters_.push_back({a, b, orderA, orderB});
}

void TriggerEvents::End() {
    std::swap(touching_, next_);
    enterCount_ += static_cast<long long>(enters_.size());
    std::sort(enters_.begin(), enters_.end(), [](const Enter& x, const Enter& y) {
        return x.orderFirst != y.orderFirst ? x.orderFirst < y.orderFirst
                                            : x.orderSecond < y.orderSecond;
    });
}

void TriggerEvents::Deliver() {
    // A handler may step the world again: deliver from a batch of our own, whose room the next
    // step fills again.
    std::vector<Enter> batch;
    batch.swap(enters_);
    enters_.swap(spare_);
    enters_.clear();
    for (const Enter& e : batch) {
        DeliverSide(e.first, e.second);
        DeliverSide(e.second, e.first);
    }
    batch.clear();
    if (spare_.capacity() < batch.capacity()) spare_.swap(batch);
}

// The components of self's object, then of its body's object. Receivers are taken first (a
// handler may add or remove components), on a stack that a nested delivery may grow.
void TriggerEvents::DeliverSide(const ObjectRef<Collider>& self, const ObjectRef<Collider>& other) {
    if (!BothIn(self, other)) return;
    GameObject* own = self->gameObject();
    RigidBody* body = self->attachedRigidbody();
    GameObject* bodyObject = body ? body->gameObject() : nullptr;
    const size_t first = receivers_.size();
    auto collect = [&](GameObject* go) {
        const auto& comps = go->components();
        for (size_t i = 1; i < comps.size(); ++i) receivers_.emplace_back(comps[i].get());
    };
    collect(own);
    if (bodyObject && bodyObject != own) collect(bodyObject);
    const size_t last = receivers_.size();
    for (size_t i = first; i < last && BothIn(self, other); ++i) {
        Component* c = receivers_[i].get();
        if (c && c->isActiveAndEnabled()) c->OnTriggerEnter(*other.get());
    }
    receivers_.resize(first);
}

void TriggerEvents::Reset() {
    touching_.Clear();
    enters_.clear();
}

}  // namespace hl::physics
