/*
 * Mounts a tmpfs of a given size on a folder inside a temporary one and steers its free space
 * through a single filler file. Fill grows that file until a write fails; Free and FreeAll shrink
 * or remove it, and do nothing when it is not there.
 */
#include "support/SmallDisk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace hl::test {

namespace {
constexpr const char* kFiller = "filler";
}  // namespace

std::unique_ptr<SmallDisk> SmallDisk::Mount(size_t bytes, std::string& why) {
    std::unique_ptr<SmallDisk> disk(new SmallDisk());
    disk->path_ = disk->dir_ / "disk";
    std::filesystem::create_directories(disk->path_);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (mount("tmpfs", disk->path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        why =
            "cannot mount a " + std::to_string(bytes) + "-byte tmpfs here: " + std::strerror(errno);
        return nullptr;
    }
    // Set only after the mount succeeded, so a disk dropped on the failure path above does not try
    // to unmount.
    disk->mounted_ = true;
    return disk;
}

SmallDisk::~SmallDisk() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
}

bool SmallDisk::Fill() {
    const int fd = open((path_ / kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::vector<char> block(4096, 'f');
    // Whole pages while they fit, then single bytes for what a short write left.
    for (size_t size : {block.size(), size_t{1}}) {
        while (write(fd, block.data(), size) > 0) {
        }
    }
    // errno still belongs to the write that ended the last loop; it is read before close can
    // change it.
    const bool full = errno == ENOSPC;
    close(fd);
    return full;
}

void SmallDisk::Free(size_t bytes) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path_ / kFiller, ec);
    if (ec) return;
    // Asking for more than the filler holds empties it, where a plain unsigned subtraction would
    // wrap to a huge size.
    std::filesystem::resize_file(path_ / kFiller, size > bytes ? size - bytes : 0, ec);
}

void SmallDisk::FreeAll() {
    std::error_code ec;
    std::filesystem::remove(path_ / kFiller, ec);
}

}  // namespace hl::test
