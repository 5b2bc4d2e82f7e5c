/*
 * Recycles small memory blocks through per-thread free lists, one for each 16-byte step of size.
 * Taking pops the list's head or falls back to the heap; giving pushes the block back, onto the
 * list of the thread that gives it.
 */
#include "platform/core/BlockPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define HL_POOL_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HL_POOL_BLOCKS 0
#endif
#endif
#ifndef HL_POOL_BLOCKS
#define HL_POOL_BLOCKS 1
#endif

namespace hl::detail {

namespace {

constexpr size_t kGrain = 16;  // what operator new aligns to
constexpr size_t kClasses = kMaxPooledBytes / kGrain;

struct FreeBlock {
    // The link lives inside the unused block itself, so the lists need no memory of their own.
    FreeBlock* next;
};

// Never emptied: blocks live as long as the program, and a thread's are few.
struct FreeLists {
    FreeBlock* heads[kClasses] = {};
};

FreeLists& Lists() {
    static thread_local FreeLists lists;
    return lists;
}

size_t ClassOf(size_t bytes) {
    // Rounds up: 1 to 16 bytes give class 0, 17 gives 1, 1024 gives 63. Zero would wrap around, so
    // callers exclude it.
    return (bytes + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* TakeBlock(size_t bytes) {
    if (!HL_POOL_BLOCKS || bytes == 0 || bytes > kMaxPooledBytes) return ::operator new(bytes);
    const size_t c = ClassOf(bytes);
    FreeBlock*& head = Lists().heads[c];
    if (FreeBlock* b = head) {
        head = b->next;
        return b;
    }
    return ::operator new((c + 1) * kGrain);
}

void GiveBlock(void* block, size_t bytes) noexcept {
    if (!block) return;
    if (!HL_POOL_BLOCKS || bytes == 0 || bytes > kMaxPooledBytes) {
        ::operator delete(block);
        return;
    }
    FreeBlock*& head = Lists().heads[ClassOf(bytes)];
    auto* b = static_cast<FreeBlock*>(block);
    b->next = head;
    head = b;
}

}  // namespace hl::detail
