// The web edition's save-folder lock. Under node there is no advisory lock to take from
// JavaScript: `save.lock` is made exclusively and holds the holder's process id, and a file
// whose process is gone is taken over. A page holds no folder lock (its database belongs to
// its origin; each write is its own transaction).
#include "platform/store/SaveFolderLock.h"

namespace hl {

extern "C" {
// The lock's number in the bridge, 0 for a page (which holds nothing), -1 with `error` set.
int hl_lock_take(const char* folder, char* error, int errorSize, int* held);
void hl_lock_drop(int lock);
}

std::unique_ptr<SaveFolderLock> SaveFolderLock::Acquire(const std::string& folder,
                                                        std::string& error, bool* held) {
    char message[512] = {0};
    int isHeld = 0;
    const int lock = hl_lock_take(folder.c_str(), message, sizeof message, &isHeld);
    if (held) *held = isHeld != 0;
    if (lock < 0) {
        error = message;
        return nullptr;
    }
    return std::unique_ptr<SaveFolderLock>(new SaveFolderLock(lock));
}

SaveFolderLock::~SaveFolderLock() {
    hl_lock_drop(fd_);
}

}  // namespace hl
