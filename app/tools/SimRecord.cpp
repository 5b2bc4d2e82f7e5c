/*
 * Stores the results of one shard as lines of text, reads them back strictly, and joins the shards
 * of a plan into one record. Index numbers the runs of the plan from 0, and the split into shards,
 * the search for duplicates, the merged order and the search for gaps all rest on it.
 * ReadSimRecord checks each file by itself; MergeSimRecords relies on those checks and adds the
 * ones that need all the files together.
 */
#include "SimRecord.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <istream>
#include <ostream>
#include <set>
#include <sstream>

#include "SimCommand.h"

namespace hl {

namespace {

// ReadSimRecord wants this exact text as the first line, so changing it makes it refuse the files
// written before.
constexpr const char* kMagic = "hordeline sim results 1";

// ReadSimRecord compares against these same words, so a change here has to be made there too.
const char* OutcomeWord(SimRunResult::Outcome o) {
    switch (o) {
        case SimRunResult::Outcome::Won:
            return "won";
        case SimRunResult::Outcome::Lost:
            return "lost";
        case SimRunResult::Outcome::TimedOut:
            break;
    }
    return "timed-out";
}

std::string UpgradesText(const std::array<int, 3>& u) {
    return std::to_string(u[0]) + "," + std::to_string(u[1]) + "," + std::to_string(u[2]);
}

// Reads whitespace-separated words off a line.
class Words {
  public:
    // Keeps only a view: the line must outlive this object and stay unchanged while it is in use.
    explicit Words(std::string_view line) : rest_(line) {}
    // Only the space character separates words; a tab stays part of its word. At the end of the
    // line word becomes empty and the result is false.
    bool Next(std::string& word) {
        while (!rest_.empty() && rest_.front() == ' ') rest_.remove_prefix(1);
        const size_t end = rest_.find(' ');
        word = std::string(rest_.substr(0, end));
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end);
        return !word.empty();
    }
    template <class T>
    bool Number(T& value) {
        std::string word;
        if (!Next(word)) return false;
        // The number has to fill the whole word, so "12x" is refused. value may already hold 12 by
        // then, so it is not to be used after a false.
        const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        return ec == std::errc() && ptr == word.data() + word.size();
    }
    bool Expect(std::string_view word) {
        std::string w;
        return Next(w) && w == word;
    }
    // Drops leading spaces but does not consume the text it returns. An empty result therefore
    // means that nothing is left on the line, which is how the reader refuses extra words.
    std::string_view Rest() {
        while (!rest_.empty() && rest_.front() == ' ') rest_.remove_prefix(1);
        return rest_;
    }

  private:
    std::string_view rest_;
};

// "2/4" gives shard 2 of 4. The text is split at the first slash, so "1/2/3" fails because "2/3"
// is not a whole number.
bool ReadShard(const std::string& text, int& shard, int& shards) {
    const size_t slash = text.find('/');
    if (slash == std::string::npos) return false;
    auto whole = [](std::string_view s, int& v) {
        const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return !s.empty() && ec == std::errc() && ptr == s.data() + s.size();
    };
    return whole(std::string_view(text).substr(0, slash), shard) &&
           whole(std::string_view(text).substr(slash + 1), shards) && shards >= 1 && shard >= 1 &&
           shard <= shards;
}

// Serves both as the written plan line and as the key by which MergeSimRecords tells plans apart.
// A field added here has to be read in ReadSimRecord as well.
std::string Plan(const SimRecord& r) {
    return "levels " + std::to_string(r.firstLevel) + "-" + std::to_string(r.lastLevel) + " runs " +
           std::to_string(r.runs) + " seed " + std::to_string(r.seed) + " upgrades " +
           r.upgradeMode;
}

}  // namespace

// With levels 3-5 and 20 runs each, run 5 of level 4 is 1 * 20 + 5 = 25. The product is taken in
// 64 bits because many levels times many runs can exceed an int.
int64_t SimRecord::Index(int level, int run) const {
    return int64_t{level - firstLevel} * runs + run;
}

// Deals the runs out in turn: index 25 with 4 shards leaves 1, so it belongs to shard 2. Each
// index falls to exactly one shard, and the runs of a level are spread over the shards.
bool SimRecord::InShard(int level, int run) const {
    return Index(level, run) % shards == shard - 1;
}

// Levels 3-5 with 20 runs give 60, so the valid indexes are 0 to 59.
int64_t SimRecord::PlanSize() const {
    return int64_t{lastLevel - firstLevel + 1} * runs;
}

void WriteSimRecord(const SimRecord& r, std::ostream& out) {
    out << kMagic << '\n'
        << "plan " << Plan(r) << '\n'
        << "shard " << r.shard << '/' << r.shards << '\n';
    for (const auto& [level, upgrades] : r.upgrades)
        out << "upgrades " << level << ' ' << UpgradesText(upgrades) << '\n';
    for (const SimRecord::Run& run : r.results) {
        const SimRunResult& x = run.result;
        char duration[32];
        // One decimal is kept, so a record read back holds 12.3 where the run had 12.34.
        std::snprintf(duration, sizeof duration, "%.1f", x.duration);
        // The tally comes last because the reader hands everything left on the line to ParseTally.
        out << "run " << run.level << ' ' << run.run << ' ' << OutcomeWord(x.outcome) << ' '
            << duration << ' ' << x.crowd << ' ' << x.zombiesKilled << ' ' << x.goldEarned << ' '
            << FormatTally(x.tally) << '\n';
    }
}

// Goes from the plan to the shard to the other lines, since each step checks against what the
// earlier ones stored in r. After a false, r may be partly filled and error names the file and
// line.
bool ReadSimRecord(std::istream& in, const std::string& file, SimRecord& r, std::string& error) {
    r = SimRecord{};
    int number = 0;
    std::string line;
    auto fail = [&](const std::string& what) {
        error = file + ":" + std::to_string(number) + ": " + what;
        return false;
    };
    auto next = [&] {
        if (!std::getline(in, line)) return false;
        ++number;
        // Lets a file with CRLF line ends read the same; otherwise even the first line would not
        // match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    };
    if (!next() || line != kMagic)
        return fail("not the raw results of a sim (expected the line \"" + std::string(kMagic) +
                    "\")");
    {
        std::string levels, upgrades;
        if (!next()) return fail("expected the plan line");
        Words w(line);
        // Each call takes the next word off the line, so the order of these conditions is the
        // format itself.
        if (!w.Expect("plan") || !w.Expect("levels") || !w.Next(levels) || !w.Expect("runs") ||
            !w.Number(r.runs) || !w.Expect("seed") || !w.Number(r.seed) || !w.Expect("upgrades") ||
            !w.Next(upgrades) || !w.Rest().empty() ||
            !ParseLevelRange(levels, r.firstLevel, r.lastLevel) || r.runs < 1)
            return fail(
                "expected \"plan levels A-B runs N seed S upgrades campaign|m,i,b\", got '" + line +
                "'");
        // Parsed only to check the text; the record keeps the mode as written, and the levels'
        // values come from the upgrades lines.
        std::array<int, 3> fixed{};
        if (upgrades != "campaign" && !ParseUpgrades(upgrades, fixed))
            return fail("unknown upgrades '" + upgrades + "'");
        r.upgradeMode = upgrades;
    }
    {
        if (!next()) return fail("expected the shard line");
        std::string shard;
        Words w(line);
        if (!w.Expect("shard") || !w.Next(shard) || !w.Rest().empty() ||
            !ReadShard(shard, r.shard, r.shards))
            return fail("expected \"shard i/n\" with 1 <= i <= n, got '" + line + "'");
    }
    // Holds the Index of each run read so far, to refuse a run that is listed twice.
    std::set<int64_t> seen;
    while (next()) {
        if (line.empty()) continue;
        Words w(line);
        std::string kind;
        w.Next(kind);
        int level = 0, run = 0;
        if (kind == "upgrades") {
            std::string text;
            std::array<int, 3> u{};
            if (!w.Number(level) || !w.Next(text) || !w.Rest().empty() || !ParseUpgrades(text, u) ||
                level < r.firstLevel || level > r.lastLevel)
                return fail("expected \"upgrades LEVEL m,i,b\" for a level of the plan, got '" +
                            line + "'");
            // emplace keeps the first entry and reports the second, so a repeated level is refused
            // even when its values agree.
            if (!r.upgrades.emplace(level, u).second)
                return fail("a second upgrades line for level " + std::to_string(level));
            continue;
        }
        if (kind != "run") return fail("unknown line '" + line + "'");
        SimRecord::Run x;
        std::string outcome;
        SimRunResult& res = x.result;
        if (!w.Number(x.level) || !w.Number(x.run) || !w.Next(outcome) || !w.Number(res.duration) ||
            !w.Number(res.crowd) || !w.Number(res.zombiesKilled) || !w.Number(res.goldEarned))
            return fail(
                "expected \"run LEVEL RUN OUTCOME DURATION CROWD KILLS GOLD TALLY\", got '" + line +
                "'");
        if (outcome == "won")
            res.outcome = SimRunResult::Outcome::Won;
        else if (outcome == "lost")
            res.outcome = SimRunResult::Outcome::Lost;
        else if (outcome == "timed-out")
            res.outcome = SimRunResult::Outcome::TimedOut;
        else
            return fail("unknown outcome '" + outcome + "' (won, lost or timed-out)");
        std::optional<LevelTally> tally = ParseTally(w.Rest());
        if (!tally)
            return fail("cannot read the tally of the run: '" + std::string(w.Rest()) + "'");
        res.tally = std::move(*tally);
        level = x.level;
        run = x.run;
        // Has to come before InShard and Index: with levels 3-5 and 20 runs, a run 25 of level 3
        // would get index 25, the same as run 5 of level 4.
        if (level < r.firstLevel || level > r.lastLevel || run < 0 || run >= r.runs)
            return fail("run " + std::to_string(run) + " of level " + std::to_string(level) +
                        " is not in the plan");
        if (!r.InShard(level, run))
            return fail("run " + std::to_string(run) + " of level " + std::to_string(level) +
                        " belongs to another shard than " + std::to_string(r.shard) + "/" +
                        std::to_string(r.shards));
        if (!seen.insert(r.Index(level, run)).second)
            return fail("run " + std::to_string(run) + " of level " + std::to_string(level) +
                        " is there twice");
        r.results.push_back(std::move(x));
    }
    // The levels stored are distinct and within the plan, so an equal count means that none is
    // missing. Missing runs are not looked for here; MergeSimRecords finds them.
    if (static_cast<int>(r.upgrades.size()) != r.lastLevel - r.firstLevel + 1) {
        number = 0;
        return fail("the upgrades of some levels of the plan are missing");
    }
    return true;
}

// files[i] names the source of parts[i] and is used for the messages, so both lists need the same
// length and order. After a false, whole may be partly filled.
bool MergeSimRecords(const std::vector<SimRecord>& parts, const std::vector<std::string>& files,
                     SimRecord& whole, std::string& error) {
    if (parts.empty()) {
        error = "no raw results to merge";
        return false;
    }
    // The plan and the upgrades come from the first part. As shard 1 of 1 the merged record owns
    // every run, since any index modulo 1 is 0.
    whole = parts.front();
    whole.shard = 1;
    whole.shards = 1;
    whole.results.clear();
    std::map<int, size_t> shardFile;
    for (size_t i = 0; i < parts.size(); ++i) {
        const SimRecord& p = parts[i];
        // The shard count has to agree too, because it decides which runs each shard holds.
        if (Plan(p) != Plan(parts.front()) || p.shards != parts.front().shards) {
            error = files[i] + ": another plan (" + Plan(p) + ", " + std::to_string(p.shards) +
                    " shards) than " + files.front() + " (" + Plan(parts.front()) + ", " +
                    std::to_string(parts.front().shards) + " shards)";
            return false;
        }
        // When the shard is already there, emplace leaves the entry alone, so it->second is still
        // the position of the earlier file.
        if (const auto [it, fresh] = shardFile.emplace(p.shard, i); !fresh) {
            error = files[i] + ": shard " + std::to_string(p.shard) + "/" +
                    std::to_string(p.shards) + " again (also in " + files[it->second] + ")";
            return false;
        }
        if (p.upgrades != parts.front().upgrades) {
            // The plans are equal by now and ReadSimRecord insists on upgrades for each level of
            // the plan, so at() finds the level in records that come from it.
            for (const auto& [level, u] : p.upgrades)
                if (parts.front().upgrades.at(level) != u) {
                    error = files[i] + ": level " + std::to_string(level) +
                            " played with upgrades " + UpgradesText(u) + ", but with " +
                            UpgradesText(parts.front().upgrades.at(level)) + " in " +
                            files.front() + " (another build or data?)";
                    return false;
                }
        }
        whole.results.insert(whole.results.end(), p.results.begin(), p.results.end());
    }
    for (int s = 1; s <= parts.front().shards; ++s)
        if (!shardFile.contains(s)) {
            error = "shard " + std::to_string(s) + "/" + std::to_string(parts.front().shards) +
                    " of the plan is missing";
            return false;
        }
    // Puts the runs in order of level and then run, so the result does not depend on the order in
    // which the files were given.
    std::sort(whole.results.begin(), whole.results.end(),
              [&](const SimRecord::Run& a, const SimRecord::Run& b) {
                  return whole.Index(a.level, a.run) < whole.Index(b.level, b.run);
              });
    // For parts from ReadSimRecord no run can occur twice, as each file holds only distinct runs
    // of its own shard and the shards differ. The count alone then tells whether the plan is
    // complete.
    if (static_cast<int64_t>(whole.results.size()) != whole.PlanSize()) {
        // A shard file cut short: name the first run missing.
        int64_t expected = 0;
        // In sorted order the first index that differs from its position marks the gap: 0, 1, 3
        // stops at 2. When only the end is missing, the loop runs out and expected is the number
        // of results.
        for (const SimRecord::Run& r : whole.results) {
            if (whole.Index(r.level, r.run) != expected) break;
            ++expected;
        }
        // Reverses Index: with first level 3 and 20 runs, 25 gives level 3 + 1 = 4 and run 5.
        const int level = whole.firstLevel + static_cast<int>(expected / whole.runs);
        const int run = static_cast<int>(expected % whole.runs);
        // The shard is worked out as in InShard: index 25 of 4 shards gives 25 % 4 + 1 = 2. Its
        // file is sure to be in shardFile, since the loop above found every shard.
        error = "run " + std::to_string(run) + " of level " + std::to_string(level) +
                " is missing (its shard " + std::to_string(expected % parts.front().shards + 1) +
                "/" + std::to_string(parts.front().shards) + " is incomplete: " +
                files[shardFile.at(static_cast<int>(expected % parts.front().shards + 1))] + ")";
        return false;
    }
    return true;
}

}  // namespace hl
