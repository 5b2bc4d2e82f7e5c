#pragma once
// `hordeline sim`: the balance simulator. Plays each level of a range several times headless
// with the autoplay driver from a fixed save state and prints the figures per level.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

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
    std::string csv;                       // empty: no CSV
    std::string plot;                      // empty: no chart
};

inline constexpr int kSimMaxLevel = 10000;

// Adds `sim --levels A-B [--runs N] [--seed S] [--upgrades m,i,b] [--csv FILE] [--plot FILE]`;
// the values are checked as they are parsed, so a bad one is a command-line error (status 2).
CLI::App* AddSimCommand(CLI::App& app, SimRequest& request);

// Reads "A-B" (or "A" alone) into a level range; false for anything else or when B < A.
bool ParseLevelRange(const std::string& text, int& first, int& last);
// Reads "m,i,b", three upgrade levels in 1..20.
bool ParseUpgrades(const std::string& text, std::array<int, 3>& upgrades);

// Run `seed` of a level's run: runs differ, and the whole sim repeats with the same seed.
uint64_t SimRunSeed(uint64_t seed, int level, int run);

// Runs the sim: the table on `out`, progress on `err` (a redrawn bar on a terminal, else a line
// per level). Exit status 0; 2 when the CSV or chart cannot be written or the game reports bad
// data; 1 when a run fails otherwise; 130 after Ctrl-C, with nothing left behind.
int RunSim(const SimRequest& request, std::ostream& out, std::ostream& err);

}  // namespace hl
