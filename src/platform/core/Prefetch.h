#pragma once
// Asking for memory a few records ahead of a walk over objects spread on the heap hides most
// of the wait for it.
#include <cstddef>

namespace hl {

// How many records ahead a walk asks for: far enough to cover the wait, near enough that the
// lines are still there when it comes to them.
inline constexpr size_t kPrefetchAhead = 8;

// The lines of an object of up to `bytes`, wherever it starts. Inlined by force: GCC takes a
// call that only prefetches for one without effects and drops it.
[[gnu::always_inline]] inline void Prefetch(const void* object, size_t bytes = 192) {
    const char* p = static_cast<const char*>(object);
    for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(p + at);
    __builtin_prefetch(p + bytes - 1);
}

}  // namespace hl
