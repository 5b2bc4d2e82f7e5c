/*
 * Starts the sqlite3 shell as a child process joined by two pipes and brings it into a write
 * transaction. The constructor writes the SQL to the shell's stdin, then reads its stdout until
 * "held" shows that BEGIN IMMEDIATE went through. The stdin pipe stays open after that, because
 * the shell keeps running, and keeps its lock, until its input ends.
 */
#include "support/HeldWriteLock.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace hl::test {

namespace {
constexpr int kStartTimeoutMs = 10000;
}  // namespace

HeldWriteLock::HeldWriteLock(const std::filesystem::path& db) {
    int in[2], out[2];
    // Close-on-exec keeps the parent's pipe ends out of the shell. Holding a copy of its own
    // stdin's write end, it would never see the input end. The descriptors made by dup2 lack the
    // flag and stay open.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // -bail: a BEGIN that fails ends the shell, so "held" is only printed under the lock.
    std::vector<std::string> args = {"sqlite3", "-batch", "-bail", db.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawnp(&pid_, "sqlite3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the child's ends closed here, a read reports end of file when the shell exits early,
    // and the loop need not run into the timeout.
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    // posix_spawnp returns the error number itself, so rc and not errno is described; pid_ goes
    // back to -1 so that Release waits for nobody.
    if (rc != 0) {
        pid_ = -1;
        error_ = std::string("cannot start sqlite3: ") + std::strerror(rc);
        close(out[0]);
        return;
    }
    const std::string script = "BEGIN IMMEDIATE;\nSELECT 'held';\n";
    if (write(input_, script.data(), script.size()) != static_cast<ssize_t>(script.size()))
        error_ = "cannot talk to sqlite3";
    std::string said;
    while (error_.empty() && said.find("held\n") == std::string::npos) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, kStartTimeoutMs) <= 0) {
            error_ = "sqlite3 did not take the lock in time";
            break;
        }
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) {
            error_ = "sqlite3 could not take the lock on " + db.string();
            break;
        }
        said.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    held_ = error_.empty();
}

void HeldWriteLock::Release() {
    // Must come before waitpid: the end of its input is what makes the shell exit.
    if (input_ >= 0) close(input_);
    input_ = -1;
    if (pid_ > 0) {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    pid_ = -1;
    held_ = false;
}

}  // namespace hl::test
