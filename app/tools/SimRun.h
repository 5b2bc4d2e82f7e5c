#pragma once
// One run of the balance simulator: a single level played headless by the autoplay driver from a
// fixed save state, in a child process of this executable.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hl {

// The save state a run starts from and the chance it plays with.
struct SimRunSetup {
    int level = 1;                         // 1-based [Limit: >= 1]
    std::array<int, 3> upgrades{1, 1, 1};  // manpower, income, boss [Limit: 1..20]
    uint64_t seed = 1;
    std::string executable;  // the game to run; empty: this executable
};

struct SimRunResult {
    enum class Outcome { Won, Lost, TimedOut };
    Outcome outcome = Outcome::TimedOut;
    double duration = 0;  // [s] of game time, to 0.1 s as the driver prints it
    int crowd = 0;        // members at the end
    int zombiesKilled = 0;
    int goldEarned = 0;  // the level-end pay, from the store (the run starts with 0 gold)
};

// Reads the driver's line "level 3: won in 41.2 s, crowd 37, zombies killed 212" ("lost",
// "timed out"); `level` receives its number. Nothing for any other text.
std::optional<SimRunResult> ParseLevelLine(std::string_view line, int& level);

// Prepares a fresh temporary save folder, plays the level in a child process and reads the
// result; the folder is removed afterwards. false with `error` set (naming the level, seed and
// what the child said) when the child cannot run, fails or prints no line for the level;
// `exitStatus` then holds its status (or 1 when it did not get that far).
bool RunSimLevel(const SimRunSetup& setup, SimRunResult& result, std::string& error,
                 int& exitStatus);

// While one lives, Ctrl-C (SIGINT) or SIGTERM only marks the sim as interrupted: the run in
// progress ends its child and removes its folder, and the caller stops at SimInterrupted().
class SimInterruptGuard {
  public:
    SimInterruptGuard();
    ~SimInterruptGuard();
    SimInterruptGuard(const SimInterruptGuard&) = delete;
    SimInterruptGuard& operator=(const SimInterruptGuard&) = delete;
};
bool SimInterrupted();

}  // namespace hl
