#pragma once
// Which of the 32 layers collide with which: symmetric, all on at first.
#include <array>
#include <cstdint>

namespace hl::physics {

class LayerMatrix {
  public:
    LayerMatrix() { rows_.fill(~0u); }
    bool Collides(int a, int b) const { return (rows_[a & 31] >> (b & 31)) & 1u; }
    uint32_t Row(int a) const { return rows_[a & 31]; }
    void Set(int a, int b, bool collide) {
        a &= 31;
        b &= 31;
        if (collide) {
            rows_[a] |= 1u << b;
            rows_[b] |= 1u << a;
        } else {
            rows_[a] &= ~(1u << b);
            rows_[b] &= ~(1u << a);
        }
    }

  private:
    std::array<uint32_t, 32> rows_;
};

}  // namespace hl::physics
