#pragma once

#include <memory>
#include <string>

namespace hl {

// One game per save folder: an advisory lock on `<folder>/save.lock`, held for the life of the
// object. The system drops it when the process ends, however it ends, so a killed game never
// leaves its folder locked. The file stays; it holds the holder's process id as text, which is
// how a refused second game names it. A lock on an open file description: a second Acquire on
// the same folder is refused within one process too.
class SaveFolderLock {
  public:
    static constexpr const char* kFileName = "save.lock";

    // Takes the lock, creating the folder if missing. Null with `error` set when another
    // process holds it ("the save folder DIR is in use by another game (process N)", the
    // process named when it is known; `*held` then true) or when the lock file cannot be made.
    static std::unique_ptr<SaveFolderLock> Acquire(const std::string& folder, std::string& error,
                                                   bool* held = nullptr);

    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

  private:
    explicit SaveFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace hl
