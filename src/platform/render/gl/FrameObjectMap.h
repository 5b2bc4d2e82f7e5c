#pragma once
// Objects to numbers for one frame (a renderer's bodies, what carries what): open addressing on
// the object's address, emptied at once by Clear, and allocating only when it grows past the
// most it held before.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hl {

class FrameObjectMap {
  public:
    static constexpr uint32_t kNone = ~0u;

    void Clear();
    // Sets what `object` maps to (replacing what it mapped to).
    void Set(const void* object, uint32_t value);
    // What `object` maps to, or kNone.
    uint32_t Find(const void* object) const {
        if (count_ == 0) return kNone;
        const size_t mask = slots_.size() - 1;
        for (size_t k = Home(object, mask); slots_[k].stamp == stamp_; k = (k + 1) & mask)
            if (slots_[k].object == object) return slots_[k].value;
        return kNone;
    }
    size_t size() const { return count_; }

  private:
    struct Slot {
        const void* object = nullptr;
        uint32_t stamp = 0;  // a slot of another stamp is free
        uint32_t value = 0;
    };
    static size_t Home(const void* p, size_t mask) {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull >>
                                   32) &
               mask;
    }
    void Grow();

    std::vector<Slot> slots_;
    std::vector<Slot> spare_;  // for growing
    uint32_t stamp_ = 1;
    size_t count_ = 0;
};

}  // namespace hl
