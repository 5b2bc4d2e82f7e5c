/*
 * Runs the campaign playthroughs as a state machine driven by its caller, which starts the games
 * itself. After Make, Next hands out a level to play and marks its playthrough as running; the
 * caller plays it and reports through Played, which reads the save folder to tell a win from a
 * loss and stores the starting state of a level first played. StateAt, Reached and LevelsLeft read
 * those stored states. A playthrough has one game at a time, because its games share one save
 * folder.
 */
#include "SimCampaign.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "game/flow/SaveKeys.h"

namespace hl {

namespace {

// A store without the counter counts as 0, which makes level 1 the next one.
int LevelCounter(const SaveState& state) {
    for (const KeyValueStore::Entry& e : state)
        if (e.key == SaveKeys::LevelCounter && e.type == KeyValueStore::Type::Int)
            return e.intValue;
    return 0;
}

int UpgradeSum(const SaveState& state) {
    const std::array<int, 3> u = UpgradesOf(state);
    return std::accumulate(u.begin(), u.end(), 0);
}

}  // namespace

uint64_t SimCampaign::Seed(uint64_t seed, int playthrough, int step) {
    // Far from the level runs' seeds; unsigned, so a seed near the top wraps around.
    return seed + (uint64_t{1} << 40) + 1000000u * static_cast<uint64_t>(playthrough) +
           static_cast<uint64_t>(step);
}

bool SimCampaign::Make(std::string& error) {
    playthroughs_.clear();
    playthroughs_.reserve(kPlaythroughs);
    for (int p = 0; p < kPlaythroughs; ++p) {
        playthroughs_.emplace_back();
        if (!playthroughs_.back().folder.Make(error)) return false;
    }
    return true;
}

bool SimCampaign::Next(std::optional<Step>& step, std::string& error) {
    step.reset();
    for (size_t p = 0; p < playthroughs_.size(); ++p) {
        Playthrough& t = playthroughs_[p];
        // Skips playthroughs with a game under way and those that already have the last level's
        // state.
        if (t.running || t.states.contains(lastLevel_)) continue;
        // Read only before a level's first try. A retry leaves `before` empty, so Played keeps the
        // state of the first start.
        if (!t.states.contains(t.level)) {
            SaveState before;
            if (!ReadSaveState(t.folder.path(), before, error)) {
                error = "campaign playthrough " + std::to_string(p + 1) + ": " + error;
                return false;
            }
            t.before = std::move(before);
        }
        // Set before the caller has started anything, so that repeated calls hand out different
        // playthroughs.
        t.running = true;
        const uint64_t seed = Seed(seed_, static_cast<int>(p), t.step);
        std::vector<std::string> args = SimRunArgs(t.folder.path(), seed);
        step = Step{static_cast<int>(p), std::move(args), t.folder.path()};
        return true;
    }
    // Still a success with `step` empty: the rest are running or finished.
    return true;
}

bool SimCampaign::Played(int playthrough, int status, const std::string& err, std::string& error,
                         int& exitStatus) {
    Playthrough& t = playthroughs_[static_cast<size_t>(playthrough)];
    const std::string where = "campaign playthrough " + std::to_string(playthrough + 1) +
                              ", level " + std::to_string(t.level) + ", seed " +
                              std::to_string(Seed(seed_, playthrough, t.step)) + ": ";
    t.running = false;
    exitStatus = 1;
    if (status != 0) {
        error = where + "the game " +
                (status < 0 ? std::string("did not exit normally")
                            : "exited with status " + std::to_string(status)) +
                (err.empty() ? std::string() : ":\n" + err);
        // A positive exit status is passed on; an abnormal end keeps the 1 set above.
        if (status > 0) exitStatus = status;
        return false;
    }
    SaveState after;
    if (!ReadSaveState(t.folder.path(), after, error)) {
        error = where + error;
        return false;
    }
    if (t.before) {
        // What it started the level with: the state before, with the upgrades bought on the
        // main panel just before the start, and no gold.
        SaveState state = std::move(*t.before);
        t.before.reset();
        // The purchases happen inside the game just played, so they can only be read from the
        // state after it.
        const std::array<int, 3> bought = UpgradesOf(after);
        SetInt(state, SaveKeys::Upgrade0Level, bought[0]);
        SetInt(state, SaveKeys::Upgrade1Level, bought[1]);
        SetInt(state, SaveKeys::Upgrade2Level, bought[2]);
        SetInt(state, SaveKeys::GoldCounter, 0);
        std::sort(state.begin(), state.end(),
                  [](const auto& a, const auto& b) { return a.key < b.key; });
        t.states[t.level] = std::move(state);
    }
    // Counts lost tries too, so a retry gets a new seed instead of replaying the same loss.
    ++t.step;
    ++t.tries;
    // The counter decides the result: after level 4, a counter of 4 means on to level 5, while 3
    // means level 4 again.
    const int next = LevelCounter(after) + 1;
    if (next != t.level) {
        t.level = next;
        t.tries = 0;
    } else if (t.tries >= kMaxTries) {
        error = where + "lost it " + std::to_string(kMaxTries) +
                " times in a row; the campaign cannot get past it (try the level alone with "
                "--upgrades m,i,b)";
        return false;
    }
    return true;
}

bool SimCampaign::Done() const {
    return std::all_of(playthroughs_.begin(), playthroughs_.end(), [&](const Playthrough& t) {
        return t.states.contains(lastLevel_) && !t.running;
    });
}

// The choice is made once per level and kept in chosen_. Map nodes stay put, so a returned pointer
// remains valid while other levels are added.
const SaveState* SimCampaign::StateAt(int level) {
    if (const auto it = chosen_.find(level); it != chosen_.end()) return &it->second;
    std::vector<const SaveState*> states;
    for (const Playthrough& t : playthroughs_) {
        const auto it = t.states.find(level);
        // Waits for all playthroughs, since a median of fewer could differ from the final one.
        if (it == t.states.end()) return nullptr;
        states.push_back(&it->second);
    }
    if (states.empty()) return nullptr;
    // The median by the upgrades bought; the earlier playthrough among equals.
    std::vector<size_t> order(states.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return UpgradeSum(*states[a]) < UpgradeSum(*states[b]);
    });
    // Upgrade sums 9, 5, 7 give the order 1, 2, 0, and index (3 - 1) / 2 = 1 picks playthrough 2
    // with sum 7.
    return &(chosen_[level] = *states[order[(order.size() - 1) / 2]]);
}

// Counts unbroken levels from 1 in each playthrough and takes the smallest count: levels 1-3, 1-4
// and 1-2 give 2.
int SimCampaign::Reached() const {
    int reached = lastLevel_;
    for (const Playthrough& t : playthroughs_) {
        int started = 0;
        while (t.states.contains(started + 1)) ++started;
        reached = std::min(reached, started);
    }
    return playthroughs_.empty() ? 0 : reached;
}

int SimCampaign::LevelsLeft() const {
    int left = 0;
    // For a last level of 15 and 4, 3 and 5 stored states this adds 11 + 12 + 10 = 33.
    for (const Playthrough& t : playthroughs_)
        left += std::max(0, lastLevel_ - static_cast<int>(t.states.size()));
    return left;
}

}  // namespace hl
