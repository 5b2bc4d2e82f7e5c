/*
 * Gathers runs by level and turns them into rows of means, shown as aligned text or CSV. Rows and
 * TemplateRows pick the runs that belong together and hand them to Summarise, which does the
 * arithmetic; Print and WriteCsv both format the rows through Cells. Rows are worked out afresh on
 * each call, so runs added later are included. A figure that does not apply stays an empty
 * optional until it is printed, which keeps it distinct from a true zero.
 */
#include "SimTable.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>

namespace hl {

namespace {

// Columns that Cells fills, in the order of kHeader. WriteCsv picks cells by index, so moving a
// column here changes the CSV as well.
constexpr size_t kColumns = 14;
constexpr std::array<const char*, kColumns> kHeader{
    "level", "runs", "upgrades", "win %", "duration s", "crowd",  "zombies",
    "gold",  "pit",  "fire",     "lost",  "pack",       "bridge", "truck"};
// Kept apart from kHeader because Cells makes no such cell; PrintTable appends both the heading
// and its value.
constexpr const char* kIdleHeader = "idle";

// Must match the order in which WriteCsv pushes its fields: level, template and runs, three
// upgrades, eight means, six set-piece figures and two trap counts, 22 in all.
constexpr std::array<const char*, 22> kCsvHeader{"level",
                                                 "template",
                                                 "runs",
                                                 "manpower",
                                                 "income",
                                                 "boss",
                                                 "win_rate_pct",
                                                 "mean_duration_s",
                                                 "mean_crowd_on_wins",
                                                 "mean_zombies_killed",
                                                 "mean_gold_earned",
                                                 "mean_pit_drops",
                                                 "mean_fire_burns",
                                                 "mean_members_lost_to_traps",
                                                 "mean_pack_released",
                                                 "mean_pack_shot",
                                                 "mean_bridge_released",
                                                 "mean_bridge_shot",
                                                 "mean_truck_released",
                                                 "mean_truck_shot",
                                                 "traps",
                                                 "idle_traps"};

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Maybe(const std::optional<double>& v, const char* none) {
    return v ? Fixed(*v, 1) : std::string(none);
}

// Both kinds are added into the single fire figure.
bool IsFire(const std::string& kind) {
    return kind == "firewall" || kind == "firegun";
}

// Points into the table's own runs and owns nothing. Adding a run may move them, so these
// references must not outlive the call that built them.
struct RunRef {
    const std::array<int, 3>* upgrades;
    const SimRunResult* result;
};

// The means of a set of runs, which may mix templates.
SimLevelRow Summarise(int level, const std::vector<RunRef>& runs) {
    SimLevelRow row;
    row.level = level;
    row.runs = static_cast<int>(runs.size());
    // Without runs the sums are 0, and dividing by 1 gives 0 rather than NaN.
    const double n = row.runs > 0 ? row.runs : 1;
    std::set<std::string> templates;
    std::set<std::array<int, 3>> upgrades;
    int wins = 0;
    double duration = 0, crowd = 0, kills = 0, gold = 0, pit = 0, fire = 0, lost = 0;
    // Presence is tracked apart from the sums: a pit that caught nothing shows 0.0, while a level
    // without a pit shows no figure.
    bool hasPit = false, hasFire = false, hasTrap = false;
    std::array<double, 3> released{}, shot{};
    std::array<bool, 3> hasPiece{};
    // Per template and trap: runs of the template, and runs the trap acted in.
    std::map<std::string, int> templateRuns;
    std::map<std::pair<std::string, std::string>, int> acted;
    for (const RunRef& ref : runs) {
        const SimRunResult& r = *ref.result;
        templates.insert(r.tally.levelTemplate);
        upgrades.insert(*ref.upgrades);
        duration += r.duration;
        kills += r.zombiesKilled;
        gold += r.goldEarned;
        // Crowd is summed over wins only and later divided by `wins`, not by `n`. Two wins with 30
        // and 50 members and one loss give 40.
        if (r.outcome == SimRunResult::Outcome::Won) {
            ++wins;
            crowd += r.crowd;
        }
        ++templateRuns[r.tally.levelTemplate];
        for (const LevelTally::Trap& t : r.tally.traps) {
            hasTrap = true;
            if (t.kind == "pit") {
                hasPit = true;
                pit += t.zombies;
            } else if (IsFire(t.kind)) {
                hasFire = true;
                fire += t.zombies;
            }
            // Members lost count for traps of every kind, including those that are neither pit nor
            // fire.
            lost += t.members;
            // Adding 0 still creates the entry. A trap that never acted must be in the map, or it
            // would be missing from both the trap count and the idle list.
            acted[{r.tally.levelTemplate, t.name}] += t.acted() ? 1 : 0;
        }
        for (size_t k = 0; k < 3; ++k) {
            hasPiece[k] = hasPiece[k] || r.tally.pieces[k] > 0;
            released[k] += r.tally.released[k];
            shot[k] += r.tally.killed[k];
        }
    }
    // Left empty for a mix, which Print uses to tell a mixed level from one with a single
    // template.
    if (templates.size() == 1) row.levelTemplate = *templates.begin();
    if (upgrades.size() == 1) row.upgrades = *upgrades.begin();
    row.winRate = 100.0 * wins / n;
    row.meanDuration = duration / n;
    if (wins > 0) row.meanCrowd = crowd / wins;
    row.meanZombiesKilled = kills / n;
    row.meanGoldEarned = gold / n;
    if (hasPit) row.pit = pit / n;
    if (hasFire) row.fire = fire / n;
    if (hasTrap) row.lost = lost / n;
    for (size_t k = 0; k < 3; ++k)
        if (hasPiece[k]) {
            row.released[k] = released[k] / n;
            row.shot[k] = shot[k] / n;
        }
    // Counts pairs of template and trap name, so the same name in two templates counts as two
    // traps.
    row.traps = static_cast<int>(acted.size());
    for (const auto& [trap, count] : acted) {
        const int of = templateRuns[trap.first];
        // Compares without rounding a half: of 40 runs, 19 gives 38 < 40 and is idle, while 20
        // gives 40 and is not. The base is the runs of the trap's own template, so a template
        // drawn in 10 of 40 runs is judged on those 10.
        if (2 * count >= of) continue;
        // The template name is needed only in a mix, where the trap name alone would not say which
        // layout is meant.
        row.idle.push_back((templates.size() > 1 ? trap.first + " " : std::string()) + trap.second +
                           " in " + std::to_string(count) + " of " + std::to_string(of) + " runs");
    }
    return row;
}

std::string UpgradesText(const SimLevelRow& r, char by) {
    if (!r.upgrades) return "";
    const auto& u = *r.upgrades;
    return std::to_string(u[0]) + by + std::to_string(u[1]) + by + std::to_string(u[2]);
}

// The order must follow kHeader. A row with level 0 is a template's row and shows the template
// name in the first cell.
std::array<std::string, kColumns> Cells(const SimLevelRow& r, const char* none) {
    // Summarise sets released and shot together, so testing one is enough to read both. The cell
    // reads "12.5/9.0", released before shot.
    auto piece = [&](size_t k) {
        return r.released[k] ? Fixed(*r.released[k], 1) + "/" + Fixed(*r.shot[k], 1)
                             : std::string(none);
    };
    const std::string upgrades = UpgradesText(r, ',');
    return {r.level > 0 ? std::to_string(r.level) : r.levelTemplate,
            std::to_string(r.runs),
            upgrades.empty() ? std::string(none) : upgrades,
            Fixed(r.winRate, 1),
            Fixed(r.meanDuration, 1),
            Maybe(r.meanCrowd, none),
            Fixed(r.meanZombiesKilled, 1),
            Fixed(r.meanGoldEarned, 1),
            Maybe(r.pit, none),
            Maybe(r.fire, none),
            Maybe(r.lost, none),
            piece(0),
            piece(1),
            piece(2)};
}

void PrintAligned(std::ostream& out, const std::vector<std::vector<std::string>>& lines) {
    std::vector<size_t> width;
    for (const auto& line : lines) {
        // Lines may differ in length; the widths grow to the longest one.
        width.resize(std::max(width.size(), line.size()));
        for (size_t c = 0; c < line.size(); ++c) width[c] = std::max(width[c], line[c].size());
    }
    for (const auto& line : lines) {
        for (size_t c = 0; c < line.size(); ++c) {
            if (c > 0) out << "  ";
            // The first pass measured these same lines, so the width is at least the cell's size
            // and the unsigned subtraction cannot wrap.
            out << std::string(width[c] - line[c].size(), ' ') << line[c];
        }
        out << '\n';
    }
}

void PrintTable(std::ostream& out, const std::vector<SimLevelRow>& rows, const char* first) {
    std::vector<std::vector<std::string>> lines;
    lines.emplace_back(kHeader.begin(), kHeader.end());
    lines.back()[0] = first;
    lines.back().push_back(kIdleHeader);
    for (const SimLevelRow& r : rows) {
        const auto cells = Cells(r, "-");
        lines.emplace_back(cells.begin(), cells.end());
        // "0/5" means five traps that all did their share, "-" means there were no traps to judge.
        lines.back().push_back(r.traps > 0
                                   ? std::to_string(r.idle.size()) + "/" + std::to_string(r.traps)
                                   : std::string("-"));
    }
    PrintAligned(out, lines);
}

}  // namespace

void SimTable::Add(int level, const std::array<int, 3>& upgrades, const SimRunResult& run) {
    auto it = std::find_if(levels_.begin(), levels_.end(),
                           [level](const Level& l) { return l.level == level; });
    // insert returns a valid iterator even when the vector has moved, so the push below is good in
    // both cases. Runs of one level need not be added one after another.
    if (it == levels_.end()) it = levels_.insert(levels_.end(), Level{level, {}});
    it->runs.push_back({upgrades, run});
}

std::vector<SimLevelRow> SimTable::Rows() const {
    std::vector<SimLevelRow> rows;
    for (const Level& l : levels_) {
        std::vector<RunRef> refs;
        for (const Run& r : l.runs) refs.push_back({&r.upgrades, &r.result});
        rows.push_back(Summarise(l.level, refs));
    }
    return rows;
}

// Works in two steps: find the templates of levels that mixed several, then collect the runs of
// each from all levels. If level 30 mixes A and B and level 4 plays only A, the row for A includes
// the runs of level 4 too. Rows come out sorted by name.
std::vector<SimLevelRow> SimTable::TemplateRows() const {
    std::set<std::string> drawn;
    for (const Level& l : levels_) {
        std::set<std::string> here;
        for (const Run& r : l.runs) here.insert(r.result.tally.levelTemplate);
        if (here.size() > 1) drawn.insert(here.begin(), here.end());
    }
    std::vector<SimLevelRow> rows;
    for (const std::string& name : drawn) {
        std::vector<RunRef> refs;
        for (const Level& l : levels_)
            for (const Run& r : l.runs)
                if (r.result.tally.levelTemplate == name) refs.push_back({&r.upgrades, &r.result});
        // Level 0 marks the row as a template's, which Cells, Print and WriteCsv test for.
        rows.push_back(Summarise(0, refs));
    }
    return rows;
}

void SimTable::Print(std::ostream& out) const {
    const std::vector<SimLevelRow> rows = Rows();
    const std::vector<SimLevelRow> templates = TemplateRows();
    PrintTable(out, rows, "level");
    if (!templates.empty()) {
        out << '\n';
        PrintTable(out, templates, "template");
    }
    // Listed where a row is one template: the single levels and the pool's templates.
    std::vector<std::string> idle;
    for (const auto* list : {&rows, &templates})
        for (const SimLevelRow& r : *list) {
            // A mixed level is skipped here; its templates have rows of their own in the second
            // list.
            if (r.levelTemplate.empty()) continue;
            const std::string where =
                r.level > 0 ? "level " + std::to_string(r.level) + " (" + r.levelTemplate + ")"
                            : r.levelTemplate;
            for (const std::string& trap : r.idle) idle.push_back(where + ": " + trap);
        }
    if (idle.empty()) return;
    out << "\ntraps that caught nothing in more than half of their level's runs:\n";
    for (const std::string& line : idle) out << "  " << line << '\n';
}

void SimTable::WriteCsv(std::ostream& out) const {
    for (size_t c = 0; c < kCsvHeader.size(); ++c) out << (c ? "," : "") << kCsvHeader[c];
    out << '\n';
    std::vector<SimLevelRow> rows = Rows();
    for (SimLevelRow& r : TemplateRows()) rows.push_back(std::move(r));
    for (const SimLevelRow& r : rows) {
        const std::array<std::string, kColumns> cells = Cells(r, "");
        // The level field stays blank for a template's row. The first cell cannot be used, since
        // it would hold the template name there.
        std::vector<std::string> csv{r.level > 0 ? std::to_string(r.level) : std::string(),
                                     r.levelTemplate, cells[1]};
        // Written as three fields because the table's cell joins them with commas, which would
        // split it across columns.
        for (int i = 0; i < 3; ++i)
            csv.push_back(r.upgrades ? std::to_string((*r.upgrades)[static_cast<size_t>(i)])
                                     : std::string());
        // Cells 3 to 10 run from the win rate to the members lost. The set-piece cells after them
        // hold two numbers each, so the next loop writes those from the row itself.
        for (size_t c = 3; c <= 10; ++c) csv.push_back(cells[c]);
        for (size_t k = 0; k < 3; ++k) {
            csv.push_back(Maybe(r.released[k], ""));
            csv.push_back(Maybe(r.shot[k], ""));
        }
        csv.push_back(std::to_string(r.traps));
        csv.push_back(std::to_string(r.idle.size()));
        for (size_t c = 0; c < csv.size(); ++c) out << (c ? "," : "") << csv[c];
        out << '\n';
    }
}

}  // namespace hl
