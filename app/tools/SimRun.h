#pragma once
// One run of the balance simulator: a single level played headless by the autoplay driver from
// a given save state, in a child process of this executable (SimJobs), and what it gives back.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LevelTally.h"
#include "platform/store/KeyValueStore.h"

namespace hl {

struct SimRunResult {
    enum class Outcome { Won, Lost, TimedOut };
    Outcome outcome = Outcome::TimedOut;
    double duration = 0;  // [s] of game time, to 0.1 s as the driver prints it
    int crowd = 0;        // members at the end
    int zombiesKilled = 0;
    int goldEarned = 0;  // the level-end pay, from the store (the run starts with 0 gold)
    LevelTally tally{};

    bool operator==(const SimRunResult&) const = default;
};

// Reads the driver's line "level 3: won in 41.2 s, crowd 37, zombies killed 212" ("lost",
// "timed out"); `level` receives its number. Nothing for any other text.
std::optional<SimRunResult> ParseLevelLine(std::string_view line, int& level);

// Every key of a save store.
using SaveState = std::vector<KeyValueStore::Entry>;

// A player who has won `level - 1` levels with the given upgrades and spent every coin: the fresh
// install's inventory, no sound or vibration.
SaveState FixedSaveState(int level, const std::array<int, 3>& upgrades);
// The manpower, income and boss levels of a state (1 where a key is absent).
std::array<int, 3> UpgradesOf(const SaveState& state);
// `state` with `key` set to the int `value`.
void SetInt(SaveState& state, std::string_view key, int value);

// A save store in `folder` holding `state`; the store in `folder` read back.
bool WriteSaveState(const SaveState& state, const std::filesystem::path& folder,
                    std::string& error);
bool ReadSaveState(const std::filesystem::path& folder, SaveState& state, std::string& error);

// The game's arguments for one level played in the save folder `folder` with `seed`.
std::vector<std::string> SimRunArgs(const std::filesystem::path& folder, uint64_t seed);

// Reads a finished run of `level`: the driver's level and tally lines from `out` and the gold
// banked in the store of `folder`. false with `error` set when the child failed (`status` not
// 0; its stderr is quoted) or printed no line for the level; `exitStatus` then holds the status
// to exit with (the child's own, or 1).
bool ReadSimRun(int level, int status, const std::string& out, const std::string& err,
                const std::filesystem::path& folder, SimRunResult& result, std::string& error,
                int& exitStatus);

// A folder of its own under the system's temporary folder, removed when this goes.
class TempFolder {
  public:
    TempFolder() = default;
    TempFolder(TempFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
    TempFolder& operator=(TempFolder&&) = delete;
    ~TempFolder();
    bool Make(std::string& error);
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// While one lives, Ctrl-C (SIGINT) or SIGTERM only marks the sim as interrupted: the runs in
// progress end their children and remove their folders, and the caller stops at
// SimInterrupted().
class SimInterruptGuard {
  public:
    SimInterruptGuard();
    ~SimInterruptGuard();
    SimInterruptGuard(const SimInterruptGuard&) = delete;
    SimInterruptGuard& operator=(const SimInterruptGuard&) = delete;
};
bool SimInterrupted();

}  // namespace hl
