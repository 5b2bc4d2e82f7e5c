#pragma once
// A set of collider pair keys, open addressing with a stamp per slot so that emptying it costs
// nothing; the world keeps the pairs touching after the last step in one and fills the next.
#include <cstdint>
#include <vector>

namespace hl::physics {

class PairSet {
  public:
    void Clear() {
        if (++stamp_ == 0) {
            for (Slot& s : slots_) s.stamp = 0;
            stamp_ = 1;
        }
        size_ = 0;
    }
    // True when the key was not in the set yet.
    bool Insert(uint64_t key) {
        if ((size_ + 1) * 2 > slots_.size()) Grow();
        if (!Place(slots_, key, stamp_)) return false;
        ++size_;
        return true;
    }
    bool Contains(uint64_t key) const {
        if (slots_.empty()) return false;
        const size_t mask = slots_.size() - 1;
        for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            if (slots_[i].stamp != stamp_) return false;
            if (slots_[i].key == key) return true;
        }
    }
    size_t size() const { return size_; }

  private:
    struct Slot {
        uint64_t key = 0;
        uint32_t stamp = 0;
    };
    static size_t Hash(uint64_t key) {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 29);
    }
    static bool Place(std::vector<Slot>& slots, uint64_t key, uint32_t stamp) {
        const size_t mask = slots.size() - 1;
        for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            if (slots[i].stamp != stamp) {
                slots[i] = {key, stamp};
                return true;
            }
            if (slots[i].key == key) return false;
        }
    }
    void Grow() {
        std::vector<Slot> bigger(slots_.empty() ? 256 : slots_.size() * 2);
        for (const Slot& s : slots_)
            if (s.stamp == stamp_) Place(bigger, s.key, 1);
        slots_ = std::move(bigger);
        stamp_ = 1;
    }

    std::vector<Slot> slots_;
    uint32_t stamp_ = 1;
    size_t size_ = 0;
};

}  // namespace hl::physics
