#pragma once
// `hordeline sim`: the balance simulator. Plays each level of a range several times headless
// with the autoplay driver, in parallel child processes, from a fixed or a campaign save state,
// and prints the figures per level; `hordeline sim merge` reports the raw results of a sim
// spread over shards (on several machines) exactly as one sim would have.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace hl {

struct SimRequest {
    int firstLevel = 1;  // 1-based, inclusive [Limit: 1..kSimMaxLevel]
    int lastLevel = 1;
    int runs = 20;  // per level [Limit: >= 1]
    uint64_t seed = 1;
    std::array<int, 3> upgrades{1, 1, 1};  // manpower, income, boss [Limit: 1..20]
    bool campaign = false;                 // upgrades as the driver's economy reaches them instead
    int jobs = 0;                          // children at once; 0: the machine's cores
    int shard = 1;                         // play only shard `shard` of `shards` [Limit: 1..shards]
    int shards = 1;
    std::string out;   // the raw results; empty: none
    std::string csv;   // empty: no CSV
    std::string plot;  // empty: no chart

    bool merge = false;               // `sim merge`: report these raw results instead of playing
    std::vector<std::string> inputs;  // the raw results to merge
};

inline constexpr int kSimMaxLevel = 10000;

// Adds `sim --levels A-B [--runs N] [--seed S] [--upgrades m,i,b|campaign] [--jobs N]
// [--shard i/n --out FILE] [--csv FILE] [--plot FILE]` and `sim merge FILE... [--csv FILE]
// [--plot FILE]`; the values are checked as they are parsed, so a bad one is a command-line
// error (status 2). CheckSimRequest then checks how they go together.
CLI::App* AddSimCommand(CLI::App& app, SimRequest& request);
// After parsing: the options that need or exclude each other. false with `error` set.
bool CheckSimRequest(const CLI::App& sim, const SimRequest& request, std::string& error);

// Reads "A-B" (or "A" alone) into a level range; false for anything else or when B < A.
bool ParseLevelRange(const std::string& text, int& first, int& last);
// Reads "m,i,b", three upgrade levels in 1..20.
bool ParseUpgrades(const std::string& text, std::array<int, 3>& upgrades);
// Reads "i/n" with 1 <= i <= n <= 1000000.
bool ParseShard(const std::string& text, int& shard, int& shards);

// Run `seed` of a level's run: runs differ, and the whole sim repeats with the same seed.
uint64_t SimRunSeed(uint64_t seed, int level, int run);

// Runs the sim (or the merge): the table on `out`, progress on `err` (a redrawn bar on a
// terminal, else a line per level). Exit status 0; 2 when the CSV, chart or raw results cannot
// be written or read, or the game reports bad data; 1 when a run fails otherwise; 130 after
// Ctrl-C, with nothing left behind.
int RunSim(const SimRequest& request, std::ostream& out, std::ostream& err);

}  // namespace hl
