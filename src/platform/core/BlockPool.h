#pragma once
// Blocks of memory of the sizes that play makes and drops by the thousand (routine frames and
// their states: every bullet starts one), kept for reuse rather than given back to the heap, so
// that steady play allocates nothing. Blocks of up to kMaxPooledBytes are pooled by size, per
// thread; larger ones, and all of them under AddressSanitizer (which must see each free), come
// from the heap.
#include <cstddef>

namespace hl::detail {

inline constexpr size_t kMaxPooledBytes = 1024;

void* TakeBlock(size_t bytes);
// `bytes` as given to TakeBlock.
void GiveBlock(void* block, size_t bytes) noexcept;

// For std::allocate_shared and the containers: blocks from the pool.
template <class T>
struct PooledAllocator {
    using value_type = T;
    PooledAllocator() = default;
    template <class U>
    PooledAllocator(const PooledAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(TakeBlock(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { GiveBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PooledAllocator<U>&) const {
        return true;
    }
};

}  // namespace hl::detail
