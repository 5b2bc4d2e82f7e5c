#pragma once
// A small tmpfs of its own, for a disk that fills up under the store. Mounting needs root (or
// CAP_SYS_ADMIN): where the machine does not allow it, Mount says why and the test skips.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "support/TempDir.h"

namespace hl::test {

class SmallDisk {
  public:
    static std::unique_ptr<SmallDisk> Mount(size_t bytes, std::string& why);
    ~SmallDisk();  // unmounted, even with files still open on it
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const {
        return path_ / relative;
    }

    // Takes every free byte with a filler file; false when the disk did not end up full.
    bool Fill();
    // Gives `bytes` of the filler back (whole pages), or all of it.
    void Free(size_t bytes);
    void FreeAll();

  private:
    SmallDisk() = default;
    TempDir dir_;
    std::filesystem::path path_;
    bool mounted_ = false;
};

}  // namespace hl::test
