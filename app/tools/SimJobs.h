#pragma once
// Child runs of the game for the balance sim, up to a number at once: each is this executable
// with its own arguments, its output in files of its own folder. Finished ones are handed back
// one at a time, in the order they end.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hl {

class SimJobs {
  public:
    struct Done {
        uint64_t id = 0;
        int status = -1;  // exit status; -1 when the child did not exit normally
        std::string out, err;
    };

    // `slots` children at most [Limit: >= 1]; `executable` empty: this executable.
    SimJobs(int slots, std::string executable = {});
    ~SimJobs();  // ends and reaps the children still running
    SimJobs(const SimJobs&) = delete;
    SimJobs& operator=(const SimJobs&) = delete;

    bool Full() const { return static_cast<int>(running_.size()) >= slots_; }
    bool Idle() const { return running_.empty(); }

    // Starts the game with `args` (without the program's name), stdin from /dev/null and its
    // output in `folder`/stdout and /stderr. false with `error` set when it cannot start.
    bool Start(uint64_t id, const std::vector<std::string>& args,
               const std::filesystem::path& folder, std::string& error);
    // Waits for a running child to end. false when none runs, or when the sim was interrupted
    // (SimInterrupted()): every child is then ended and reaped.
    bool Wait(Done& done);
    // Ends (SIGTERM) and reaps every running child.
    void StopAll();

  private:
    struct Child {
        int pid = 0;
        uint64_t id = 0;
        std::filesystem::path folder;
    };
    int slots_;
    std::string program_, name_;
    std::vector<Child> running_;
};

}  // namespace hl
