#include "SimTable.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ostream>

namespace hl {

namespace {

constexpr std::array<const char*, 7> kHeader{"level", "runs",    "win %", "duration s",
                                             "crowd", "zombies", "gold"};
constexpr std::array<const char*, 7> kCsvHeader{"level",
                                                "runs",
                                                "win_rate_pct",
                                                "mean_duration_s",
                                                "mean_crowd_on_wins",
                                                "mean_zombies_killed",
                                                "mean_gold_earned"};

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::array<std::string, 7> Cells(const SimLevelRow& r, const char* noCrowd) {
    return {std::to_string(r.level),
            std::to_string(r.runs),
            Fixed(r.winRate, 1),
            Fixed(r.meanDuration, 1),
            r.meanCrowd ? Fixed(*r.meanCrowd, 1) : std::string(noCrowd),
            Fixed(r.meanZombiesKilled, 1),
            Fixed(r.meanGoldEarned, 1)};
}

}  // namespace

void SimTable::Add(int level, const SimRunResult& run) {
    auto it = std::find_if(levels_.begin(), levels_.end(),
                           [level](const Level& l) { return l.level == level; });
    if (it == levels_.end()) it = levels_.insert(levels_.end(), Level{level, {}});
    it->runs.push_back(run);
}

std::vector<SimLevelRow> SimTable::Rows() const {
    std::vector<SimLevelRow> rows;
    for (const Level& l : levels_) {
        SimLevelRow row;
        row.level = l.level;
        row.runs = static_cast<int>(l.runs.size());
        int wins = 0;
        double duration = 0, crowd = 0, kills = 0, gold = 0;
        for (const SimRunResult& r : l.runs) {
            duration += r.duration;
            kills += r.zombiesKilled;
            gold += r.goldEarned;
            if (r.outcome == SimRunResult::Outcome::Won) {
                ++wins;
                crowd += r.crowd;
            }
        }
        const double n = row.runs > 0 ? row.runs : 1;
        row.winRate = 100.0 * wins / n;
        row.meanDuration = duration / n;
        if (wins > 0) row.meanCrowd = crowd / wins;
        row.meanZombiesKilled = kills / n;
        row.meanGoldEarned = gold / n;
        rows.push_back(row);
    }
    return rows;
}

void SimTable::Print(std::ostream& out) const {
    std::vector<std::array<std::string, 7>> lines;
    lines.push_back({});
    std::copy(kHeader.begin(), kHeader.end(), lines.back().begin());
    for (const SimLevelRow& r : Rows()) lines.push_back(Cells(r, "-"));
    std::array<size_t, 7> width{};
    for (const auto& line : lines)
        for (size_t c = 0; c < line.size(); ++c) width[c] = std::max(width[c], line[c].size());
    for (const auto& line : lines) {
        for (size_t c = 0; c < line.size(); ++c) {
            if (c > 0) out << "  ";
            out << std::string(width[c] - line[c].size(), ' ') << line[c];
        }
        out << '\n';
    }
}

void SimTable::WriteCsv(std::ostream& out) const {
    for (size_t c = 0; c < kCsvHeader.size(); ++c) out << (c ? "," : "") << kCsvHeader[c];
    out << '\n';
    for (const SimLevelRow& r : Rows()) {
        const auto cells = Cells(r, "");
        for (size_t c = 0; c < cells.size(); ++c) out << (c ? "," : "") << cells[c];
        out << '\n';
    }
}

}  // namespace hl
