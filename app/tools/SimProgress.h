#pragma once
// The sim's progress on stderr: on a terminal one redrawn line with the plays done, the
// campaign's level and the time left; elsewhere a line as each level's runs are all done, in
// level order whatever order the runs end in.
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <map>

namespace hl {

class SimProgress {
  public:
    // `plays` of the levels' runs in all; `levelRuns` of them per level.
    SimProgress(std::ostream& err, int64_t plays, std::map<int, int> levelRuns, int lastLevel);
    // A level run ended; `won` tells its outcome.
    void RunDone(int level, bool won);
    // A campaign level ended; `campaignLeft` levels are still to start, and every playthrough
    // has started `reached`.
    void CampaignDone(int reached, int campaignLeft);
    // Clears the bar so that what follows starts on a clean line.
    void Finish();

  private:
    void Draw();

    std::ostream& err_;
    bool terminal_;
    int64_t total_;
    int64_t done_ = 0;
    int64_t campaignDone_ = 0;
    int campaignLeft_ = 0;
    int reached_ = 0;
    int lastLevel_;
    std::map<int, int> left_;  // runs still to end per level
    std::map<int, int> runs_, won_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace hl
