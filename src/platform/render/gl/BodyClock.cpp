/*
 * Tracks for each animator the time since its last trigger and the state it is fading from.
 * BeginFrame moves the frame number on, the first Sample of an animator in that frame advances or
 * restarts its time, and further calls return the same values; Find only looks. Nothing is removed
 * explicitly: a body counts as gone by its last seen frame, and its slot is then reused by Sample
 * or dropped by Rebuild.
 */
#include "platform/render/gl/BodyClock.h"

#include <algorithm>
#include <utility>

#include "platform/render/Animator.h"
#include "platform/render/art/BodyPose.h"

namespace hl {

void BodyClock::BeginFrame(float dt) {
    dt_ = std::max(dt, 0.0f);
    ++frame_;
}

size_t BodyClock::Home(uint64_t key) const {
    // The mask needs a power-of-two table, which holds because capacities start at 64 and only
    // double.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

void BodyClock::Rebuild(size_t capacity) {
    spare_.assign(capacity, Slot{});
    std::swap(slots_, spare_);
    used_ = 0;
    for (const Slot& old : spare_) {
        if (old.key == 0) continue;
        if (!Live(bodies_[old.body])) {
            free_.push_back(old.body);
            continue;
        }
        size_t k = Home(old.key);
        while (slots_[k].key != 0) k = (k + 1) & (slots_.size() - 1);
        // The slot moves but its body index stays, so references already given out remain good.
        slots_[k] = old;
        ++used_;
    }
    // Bodies for every slot the table may key before it grows again, made now rather than one
    // at a time as they come.
    while (bodies_.size() < slots_.size() / 2) {
        free_.push_back(static_cast<uint32_t>(bodies_.size()));
        bodies_.emplace_back();
    }
}

const BodyTime& BodyClock::Sample(const Animator& animator) {
    const uint64_t key = Key(animator.Id());
    // At most half the slots keyed: grown when the live bodies need it, else cleared of the
    // gone ones.
    if (2 * (used_ + 1) > slots_.size()) {
        const size_t live = size();
        // With 64 slots, the 33rd key leads here: 10 live bodies keep the size and just shed the
        // gone ones, while 20 need 84 and double it to 128.
        size_t capacity = std::max<size_t>(64, slots_.size());
        while (4 * (live + 1) > capacity) capacity *= 2;
        Rebuild(capacity);
    }
    const size_t mask = slots_.size() - 1;
    // The first gone slot is only remembered, as the key itself may sit further along the chain.
    // Rekeying it in place keeps the chain unbroken, which emptying it would not.
    Slot* reuse = nullptr;
    size_t k = Home(key);
    for (; slots_[k].key != 0 && slots_[k].key != key; k = (k + 1) & mask)
        if (!reuse && !Live(bodies_[slots_[k].body])) reuse = &slots_[k];
    Slot* slot = &slots_[k];
    if (slot->key != key) {
        if (reuse) {
            slot = reuse;
        } else if (!free_.empty()) {
            slot->body = free_.back();
            free_.pop_back();
            ++used_;
        } else {
            slot->body = static_cast<uint32_t>(bodies_.size());
            bodies_.emplace_back();
            ++used_;
        }
        slot->key = key;
        // Marks the body as fresh, so a reused one does not fade from its previous owner's state.
        bodies_[slot->body].triggerCount = -1;
        bodies_[slot->body].seen = 0;
    }
    BodyTime& b = bodies_[slot->body];
    if (b.seen == frame_) return b;
    if (!Live(b)) b.triggerCount = -1;  // gone for a frame: seen anew
    const bool fresh = b.triggerCount < 0;
    if (b.triggerCount != animator.triggerCount || b.state != animator.lastTrigger) {
        // A body seen for the first time starts in its state with no fade.
        if (!fresh && b.time > 0) {
            b.fromState = b.state;
            b.fromTime = b.time;
        } else {
            b.fromState.clear();
        }
        b.state = animator.lastTrigger;
        b.triggerCount = animator.triggerCount;
        b.time = 0;
    } else {
        // A negative speed holds the body still. The fade runs on this scaled time too, so at
        // speed 2 it takes half as long.
        const float step = dt_ * std::max(animator.speed, 0.0f);
        b.time += step;
        if (!b.fromState.empty()) {
            b.fromTime += step;
            if (b.time > kPoseBlendSeconds) b.fromState.clear();
        }
    }
    b.seen = frame_;
    return b;
}

const BodyTime* BodyClock::Find(const Animator& animator) const {
    if (slots_.empty()) return nullptr;
    const uint64_t key = Key(animator.Id());
    const size_t mask = slots_.size() - 1;
    for (size_t k = Home(key); slots_[k].key != 0; k = (k + 1) & mask)
        if (slots_[k].key == key) {
            const BodyTime& b = bodies_[slots_[k].body];
            return Live(b) ? &b : nullptr;
        }
    return nullptr;
}

size_t BodyClock::size() const {
    return static_cast<size_t>(std::count_if(slots_.begin(), slots_.end(), [&](const Slot& s) {
        return s.key != 0 && Live(bodies_[s.body]);
    }));
}

}  // namespace hl
