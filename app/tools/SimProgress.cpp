/*
 * Counts finished plays and shows them in one of two ways, fixed at construction by whether stderr
 * is a terminal. RunDone and CampaignDone update the counts and end in Draw, which redraws the bar
 * on a terminal and does nothing elsewhere; the lines per level come from RunDone. Finish has to
 * come before other output, as the bar leaves the cursor on its own line.
 */
#include "SimProgress.h"

#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace hl {

namespace {

// Rounds before it picks the unit, so 59.6 gives "1 min 00 s" and not "60 s"; 3725 gives "1 h 02
// min".
std::string Duration(double seconds) {
    const auto s = static_cast<long long>(seconds + 0.5);
    char text[64];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%lld h %02lld min", s / 3600, s / 60 % 60);
    else if (s >= 60)
        std::snprintf(text, sizeof text, "%lld min %02lld s", s / 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%lld s", s);
    return text;
}

}  // namespace

SimProgress::SimProgress(std::ostream& err, int64_t plays, std::map<int, int> levelRuns,
                         int lastLevel)
    : err_(err),
      terminal_(isatty(STDERR_FILENO) == 1),
      total_(plays),
      lastLevel_(lastLevel),
      left_(levelRuns),
      runs_(std::move(levelRuns)),
      start_(std::chrono::steady_clock::now()) {
    Draw();
}

void SimProgress::RunDone(int level, bool won) {
    ++done_;
    if (won) ++won_[level];
    --left_[level];
    if (!terminal_) {
        // Levels are reported in order: a level waits for the ones before it.
        while (!left_.empty() && left_.begin()->second <= 0) {
            const int l = left_.begin()->first;
            const int runs = runs_[l];
            char line[160];
            std::snprintf(line, sizeof line, "sim: level %d/%d done, %d runs, %.0f%% won", l,
                          lastLevel_, runs, runs > 0 ? 100.0 * won_[l] / runs : 0.0);
            err_ << line << '\n' << std::flush;
            left_.erase(left_.begin());
        }
    }
    Draw();
}

void SimProgress::CampaignDone(int reached, int campaignLeft) {
    ++campaignDone_;
    reached_ = reached;
    campaignLeft_ = campaignLeft;
    Draw();
}

void SimProgress::Draw() {
    if (!terminal_) return;
    constexpr int kWidth = 20;
    // 30 of 80 plays give 0.375, which is 7 of the 20 marks and 37%, both rounded down. With no
    // plays planned the bar is full, which avoids a division by zero.
    const double share = total_ > 0 ? static_cast<double>(done_) / total_ : 1;
    const int filled = static_cast<int>(share * kWidth);
    std::string line = "\rsim: " + std::to_string(done_) + "/" + std::to_string(total_) +
                       " plays [" + std::string(filled, '#') + std::string(kWidth - filled, '-') +
                       "] " + std::to_string(static_cast<int>(share * 100)) + "%";
    if (campaignLeft_ > 0) line += ", campaign at level " + std::to_string(reached_ + 1);
    // From the pace so far: every play, campaign levels included, counts alike.
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // With 30 plays and 10 campaign levels done in 60 s, each took 1.5 s; 50 plays and 5 campaign
    // levels still to go then give 82.5 s, shown as "1 min 23 s".
    const int64_t finished = done_ + campaignDone_;
    const int64_t left = total_ - done_ + campaignLeft_;
    if (finished > 0 && left > 0)
        line += ", about " + Duration(elapsed / static_cast<double>(finished) * left) + " left";
    // The spaces cover the end of a slightly longer line drawn before, as when the time left loses
    // a digit.
    line += "   ";
    err_ << line << std::flush;
}

void SimProgress::Finish() {
    if (terminal_) err_ << '\r' << std::string(100, ' ') << '\r' << std::flush;
}

}  // namespace hl
