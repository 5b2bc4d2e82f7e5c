/*
 * A slot counts as filled only while its stamp equals the map's, so Clear frees them all by moving
 * the stamp on.
 */
#include "platform/render/gl/FrameObjectMap.h"

#include <algorithm>
#include <utility>

namespace hl {

void FrameObjectMap::Clear() {
    count_ = 0;
    // When the stamp wraps, old slots could match again, so all go back to 0, which is never
    // current.
    if (++stamp_ == 0) {
        for (Slot& s : slots_) s.stamp = 0;
        stamp_ = 1;
    }
}

void FrameObjectMap::Grow() {
    spare_.assign(std::max<size_t>(64, slots_.size() * 2), Slot{});
    std::swap(slots_, spare_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& s : spare_) {
        if (s.stamp != stamp_) continue;
        size_t k = Home(s.object, mask);
        while (slots_[k].stamp == stamp_) k = (k + 1) & mask;
        slots_[k] = s;
    }
}

void FrameObjectMap::Set(const void* object, uint32_t value) {
    // Staying at most half full guarantees that probing meets a free slot.
    if (slots_.size() < 2 * (count_ + 1)) Grow();
    const size_t mask = slots_.size() - 1;
    size_t k = Home(object, mask);
    while (slots_[k].stamp == stamp_ && slots_[k].object != object) k = (k + 1) & mask;
    if (slots_[k].stamp != stamp_) ++count_;
    slots_[k] = {object, stamp_, value};
}

}  // namespace hl
