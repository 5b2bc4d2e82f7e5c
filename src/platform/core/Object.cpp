/*
 * Gives each object a slot and a generation on construction and frees the slot on destruction, so
 * that an id resolves to its object or to null. The table is shared and has no lock, so calls must
 * not overlap across threads.
 */
#include "platform/core/Object.h"

#include <vector>

namespace hl {

namespace {
struct Slot {
    Object* ptr = nullptr;
    uint32_t generation = 0;
};
// Slot table shared by every scene; a freed slot bumps its generation so stale ids miss.
struct Slots {
    std::vector<Slot> slots{Slot{}};  // index 0 stays empty
    std::vector<uint32_t> free;
    size_t live = 0;
};
Slots& Table() {
    static Slots t;
    return t;
}
}  // namespace

Object::Object() {
    Slots& t = Table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& s = t.slots[index];
    s.ptr = this;
    // The generation moves on at both birth and death: a slot's first object gets 1, its death
    // leaves 2, and the next gets 3, so the old id misses. On wrapping, 0 is skipped because it
    // means no object.
    if (++s.generation == 0) s.generation = 1;
    id_ = {index, s.generation};
    ++t.live;
}

Object::~Object() {
    Slots& t = Table();
    Slot& s = t.slots[id_.index];
    s.ptr = nullptr;
    if (++s.generation == 0) s.generation = 1;
    t.free.push_back(id_.index);
    --t.live;
}

Object* Object::Resolve(ObjectId id) {
    if (id.generation == 0) return nullptr;
    const Slots& t = Table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.ptr : nullptr;
}

size_t Object::LiveCount() {
    return Table().live;
}

}  // namespace hl
