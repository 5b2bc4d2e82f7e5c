#pragma once
// What a sim played, as raw results: its plan, the upgrades each level was played with and
// every run's outcome. A sharded sim writes its part to a file; `sim merge` reads the parts back
// and, once they make up the whole plan, reports exactly what one sim of the plan would have.
//
//   hordeline sim results 1
//   plan levels 1-23 runs 40 seed 777 upgrades campaign
//   shard 2/4
//   upgrades 1 1,1,1          (one line per level of the plan)
//   run 1 1 won 30.9 57 137 11 template Level_1; pack 0 0 0; bridge 0 0 0; truck 0 0 0
//
// A run line: level, run (0-based), outcome (won, lost, timed-out), duration, crowd, zombies
// killed, gold, and the tally (LevelTally.h).
#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "SimRun.h"

namespace hl {

struct SimRecord {
    int firstLevel = 1;
    int lastLevel = 1;
    int runs = 1;
    uint64_t seed = 1;
    std::string upgradeMode = "1,1,1";  // "campaign" or "m,i,b"
    int shard = 1;                      // 1-based
    int shards = 1;
    std::map<int, std::array<int, 3>> upgrades;  // per level of the plan
    struct Run {
        int level = 0;
        int run = 0;
        SimRunResult result;
    };
    std::vector<Run> results;  // in plan order

    // The run's place in the plan, and whether it belongs to this record's shard.
    int64_t Index(int level, int run) const;
    bool InShard(int level, int run) const;
    int64_t PlanSize() const;
};

void WriteSimRecord(const SimRecord& record, std::ostream& out);
// false with `error` naming `file`, the line and what is wrong.
bool ReadSimRecord(std::istream& in, const std::string& file, SimRecord& record,
                   std::string& error);
// The whole plan from its shards: every shard of one plan once, agreeing on the upgrades, every
// run there once. false with `error` naming the file and what is wrong or missing.
bool MergeSimRecords(const std::vector<SimRecord>& parts, const std::vector<std::string>& files,
                     SimRecord& whole, std::string& error);

}  // namespace hl
