/*
 * Runs child processes and hands back their exit status and captured output. Start spawns a child
 * whose output goes to files and adds it to running_; Wait blocks until one ends, finds its pid
 * there, reads its files and drops the entry. Start does not refuse a child over the limit, so the
 * caller has to check Full() first. StopAll empties running_ after an interrupt or a failed wait,
 * and in the destructor.
 */
#include "SimJobs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "SimRun.h"

extern char** environ;

namespace hl {

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string SelfExecutable() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("/proc/self/exe") : self.string();
}

}  // namespace

SimJobs::SimJobs(int slots, std::string executable)
    : slots_(std::max(slots, 1)),
      // This very build even when a rebuild has replaced its file since the sim started.
      program_(executable.empty() ? "/proc/self/exe" : executable),
      name_(executable.empty() ? SelfExecutable() : executable) {}

SimJobs::~SimJobs() {
    StopAll();
}

bool SimJobs::Start(uint64_t id, const std::vector<std::string>& args, const fs::path& folder,
                    std::string& error) {
    const std::string outPath = (folder / "stdout").string();
    const std::string errPath = (folder / "stderr").string();
    std::vector<std::string> text{name_};
    text.insert(text.end(), args.begin(), args.end());
    // argv points into the strings of text, so text has to be complete before this: a later
    // insertion could move them.
    std::vector<char*> argv;
    for (std::string& a : text) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // posix_spawn returns the error code itself, so the message is built from that and not from
    // errno.
    const int spawnError =
        posix_spawn(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0) {
        error = "cannot run " + name_ + ": " + std::strerror(spawnError);
        return false;
    }
    running_.push_back({pid, id, folder});
    return true;
}

bool SimJobs::Wait(Done& done) {
    while (!running_.empty()) {
        if (SimInterrupted()) {
            // The children share the terminal and usually got the Ctrl-C too; make sure.
            StopAll();
            return false;
        }
        int wstatus = 0;
        // Takes whichever child ends first; a pid that is not in running_ is skipped below. When a
        // signal cuts the wait short with EINTR, the loop goes back to check SimInterrupted().
        const pid_t pid = waitpid(-1, &wstatus, 0);
        if (pid < 0) {
            if (errno == EINTR) continue;
            StopAll();
            return false;
        }
        const auto it = std::find_if(running_.begin(), running_.end(),
                                     [pid](const Child& c) { return c.pid == pid; });
        if (it == running_.end()) continue;
        done.id = it->id;
        done.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
        done.out = ReadText(it->folder / "stdout");
        done.err = ReadText(it->folder / "stderr");
        running_.erase(it);
        return true;
    }
    return false;
}

void SimJobs::StopAll() {
    // Signals all the children before waiting for the first, so that they shut down side by side.
    // With running_ cleared at the end, a second call, as from the destructor, does nothing.
    for (const Child& c : running_) kill(c.pid, SIGTERM);
    for (const Child& c : running_) {
        int wstatus = 0;
        while (waitpid(c.pid, &wstatus, 0) < 0 && errno == EINTR) {
        }
    }
    running_.clear();
}

}  // namespace hl
