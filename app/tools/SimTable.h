#pragma once
// The balance simulator's figures: runs gathered per level, printed as an aligned table or CSV.
// Levels drawn at random from a pool (several templates under one level number) also get a
// table per template, since each of them must hold the curve.
#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "SimRun.h"

namespace hl {

// One level's (or one template's) means over its runs.
struct SimLevelRow {
    int level = 0;              // 0 in a template's row
    std::string levelTemplate;  // the one template played; empty when there were several
    int runs = 0;
    std::optional<std::array<int, 3>> upgrades{};  // manpower, income, boss; none when mixed
    double winRate = 0;                            // [%]
    double meanDuration = 0;                       // [s]
    std::optional<double> meanCrowd{};  // at the finish, over the won runs; none without a win
    double meanZombiesKilled = 0;
    double meanGoldEarned = 0;
    // Per run: zombies dropped in pits, burnt by fire walls and guns, crowd members lost to
    // traps; none when the level has no trap of the kind.
    std::optional<double> pit{}, fire{}, lost{};
    // Per run, per set-piece kind (pack, bridge, truck): zombies released and shot by the
    // crowd; none when the level has no set-piece of the kind.
    std::array<std::optional<double>, 3> released{}, shot{};
    int traps = 0;  // the level's traps (over its templates)
    // "LavaPit_0 in 3 of 40 runs": traps that caught nothing in fewer than half the runs
    std::vector<std::string> idle{};
};

class SimTable {
  public:
    // Rows come out in the order their levels were first added.
    void Add(int level, const std::array<int, 3>& upgrades, const SimRunResult& run);
    std::vector<SimLevelRow> Rows() const;
    // One row per template, for the templates of levels that mixed several; empty otherwise.
    std::vector<SimLevelRow> TemplateRows() const;

    // The table of levels, then the table of templates and the traps that hardly acted;
    // columns right-aligned; "-" for a crowd with no win or a level without such traps.
    void Print(std::ostream& out) const;
    // Every row of both tables as CSV with plain numbers; empty cells where the table has "-".
    void WriteCsv(std::ostream& out) const;

  private:
    struct Run {
        std::array<int, 3> upgrades;
        SimRunResult result;
    };
    struct Level {
        int level = 0;
        std::vector<Run> runs;
    };
    std::vector<Level> levels_;
};

}  // namespace hl
