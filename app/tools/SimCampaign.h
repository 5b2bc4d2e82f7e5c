#pragma once
// The sim's campaign model: a few playthroughs from a fresh save, each one level after another
// (a lost level again) by the autoplay driver, whose economy buys the cheapest upgrades it can
// pay for before each level. Per level it keeps the save state a playthrough had when it first
// started that level, with the upgrades it bought just before and no gold; the sim plays the
// level from the state of the median playthrough (by the sum of its upgrade levels).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "SimRun.h"

namespace hl {

class SimCampaign {
  public:
    static constexpr int kPlaythroughs = 3;
    static constexpr int kMaxTries = 25;  // of one level in a row, before the model gives up

    // Seed of the `step`-th level played (0-based) by playthrough `playthrough`.
    static uint64_t Seed(uint64_t seed, int playthrough, int step);

    // Playthroughs up to and including the first start of `lastLevel`.
    SimCampaign(uint64_t seed, int lastLevel) : seed_(seed), lastLevel_(lastLevel) {}
    bool Make(std::string& error);  // the playthroughs' save folders

    struct Step {
        int playthrough = 0;
        std::vector<std::string> args;
        std::filesystem::path folder;  // the save folder, also for the child's output
    };
    // The next level of a playthrough that is neither running nor done; nothing when there is
    // none. false with `error` set when its save store cannot be read.
    bool Next(std::optional<Step>& step, std::string& error);
    // A playthrough's level has been played. false with `error` set (naming the playthrough,
    // level and seed) when the child failed or the playthrough is stuck.
    bool Played(int playthrough, int status, const std::string& err, std::string& error,
                int& exitStatus);

    bool Done() const;
    // The state to play `level` from, once every playthrough has started it; null before.
    const SaveState* StateAt(int level);
    // The lowest level every playthrough has started (0 before any).
    int Reached() const;
    int LevelsLeft() const;  // levels still to start, summed over the playthroughs

  private:
    struct Playthrough {
        TempFolder folder;
        bool running = false;
        int step = 0;                     // levels played so far
        int level = 1;                    // the level it plays next
        int tries = 0;                    // of that level so far
        std::optional<SaveState> before;  // the state before a level's first start
        std::map<int, SaveState> states;
    };

    uint64_t seed_;
    int lastLevel_;
    std::vector<Playthrough> playthroughs_;
    std::map<int, SaveState> chosen_;
};

}  // namespace hl
