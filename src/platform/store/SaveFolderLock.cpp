#include "platform/store/SaveFolderLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace hl {
namespace {

namespace fs = std::filesystem;

// The whole file, as a write lock.
struct flock WholeFile() {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

// " (process N)" for the lock's holder, or nothing when neither the system nor the file says.
// Locks like ours carry no process id; a classic POSIX lock would.
std::string Holder(int fd) {
    long pid = 0;
    struct flock probe = WholeFile();
    if (fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK && probe.l_pid > 0) {
        pid = probe.l_pid;
    } else {
        char text[32] = {};
        const ssize_t n = pread(fd, text, sizeof text - 1, 0);
        if (n > 0) {
            const auto [end, ec] = std::from_chars(text, text + n, pid);
            if (ec != std::errc() || end == text || *end != '\n') pid = 0;
        }
    }
    return pid > 0 ? " (process " + std::to_string(pid) + ")" : "";
}

}  // namespace

std::unique_ptr<SaveFolderLock> SaveFolderLock::Acquire(const std::string& folder,
                                                        std::string& error, bool* held) {
    error.clear();
    if (held) *held = false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        error = "cannot create the save folder " + folder + ": " +
                (ec ? ec.message() : "not a directory");
        return nullptr;
    }
    const std::string path = (fs::path(folder) / kFileName).string();
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    struct flock lock = WholeFile();
    if (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        const int why = errno;
        if (why == EAGAIN || why == EACCES) {
            if (held) *held = true;
            error = "the save folder " + folder + " is in use by another game" + Holder(fd);
        } else {
            error = "cannot lock " + path + ": " + std::strerror(why);
        }
        close(fd);
        return nullptr;
    }
    // Only for naming us to a refused second game: a full disk loses that and nothing else.
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t wrote = pwrite(fd, pid.data(), pid.size(), 0);
    }
    return std::unique_ptr<SaveFolderLock>(new SaveFolderLock(fd));
}

SaveFolderLock::~SaveFolderLock() {
    close(fd_);
}

}  // namespace hl
