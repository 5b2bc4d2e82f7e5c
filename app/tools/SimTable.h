#pragma once
// The balance simulator's figures: runs gathered per level, printed as an aligned table or CSV.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "SimRun.h"

namespace hl {

// One level's means over its runs.
struct SimLevelRow {
    int level = 0;
    int runs = 0;
    double winRate = 0;                 // [%]
    double meanDuration = 0;            // [s]
    std::optional<double> meanCrowd{};  // at the finish, over the won runs; none without a win
    double meanZombiesKilled = 0;
    double meanGoldEarned = 0;
};

class SimTable {
  public:
    // Rows come out in the order their levels were first added.
    void Add(int level, const SimRunResult& run);
    std::vector<SimLevelRow> Rows() const;

    // A header and one row per level, columns right-aligned; "-" for a crowd with no win.
    void Print(std::ostream& out) const;
    // The same columns as CSV with plain numbers; an empty cell for a crowd with no win.
    void WriteCsv(std::ostream& out) const;

  private:
    struct Level {
        int level = 0;
        std::vector<SimRunResult> runs;
    };
    std::vector<Level> levels_;
};

}  // namespace hl
