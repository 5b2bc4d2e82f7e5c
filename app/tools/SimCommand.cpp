/*
 * Parses, checks and runs the balance sim. AddSimCommand binds the command line to a SimRequest,
 * CheckSimRequest rejects combinations the parser cannot express, and RunSim either merges raw
 * result files or plays a plan of level runs as child games. The play loop fills free job slots,
 * campaign levels first, then waits for one game to end, reads its result and fills again. Results
 * are kept by place in the plan, not by finishing order, so the record does not depend on the
 * number of jobs. Both paths end in Report.
 */
#include "SimCommand.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>

#include "CliChecks.h"
#include "LineChart.h"
#include "SimCampaign.h"
#include "SimJobs.h"
#include "SimProgress.h"
#include "SimRecord.h"
#include "SimRun.h"
#include "SimTable.h"

namespace hl {

namespace {

namespace fs = std::filesystem;

constexpr int kMaxJobs = 1024;
constexpr int kMaxShards = 1000000;
// Job ids: a level run's is its place in the plan; a campaign level's has this bit.
constexpr uint64_t kCampaignJob = uint64_t{1} << 62;

// The number must take up the whole text: an empty text, "12a", "+3" and values beyond int fail. A
// minus sign is accepted, so callers check the range themselves. `value` may have changed even on
// false, as with "12a", which leaves 12.
bool ReadWhole(std::string_view text, int& value) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

// A file can be made at `path`: its folder exists. Checked before a long sim, not after it.
bool FolderExists(const std::string& path, std::string& error) {
    // Made absolute first, because the parent of a bare name like "out.csv" would otherwise be
    // empty rather than the current folder.
    const fs::path folder = fs::absolute(path).parent_path();
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    error = "no folder " + folder.string() + " for " + path;
    return false;
}

int DefaultJobs() {
    // sysconf gives -1 when it cannot tell, which falls back to one job.
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    return cores > 0 ? static_cast<int>(std::min<long>(cores, kMaxJobs)) : 1;
}

LineChart MakeChart(const SimRecord& r, const std::vector<SimLevelRow>& rows) {
    LineChart chart;
    chart.title = "Win rate and duration per level: " + std::to_string(r.runs) +
                  " runs, upgrades " + r.upgradeMode;
    chart.categoryLabel = "Level";
    chart.bars = {"Win rate", "Win rate (%)", {}, {70, 130, 200}};
    chart.barsMax = 100;
    chart.line = {"Duration", "Mean duration (s)", {}, {230, 110, 30}};
    // One push to each list per row keeps label, bar and point of a level at the same index.
    for (const SimLevelRow& row : rows) {
        chart.categories.push_back(std::to_string(row.level));
        chart.bars.values.push_back(row.winRate);
        chart.line.values.push_back(row.meanDuration);
    }
    return chart;
}

// Writes through a file beside `path` renamed into place, so that a file there is whole.
bool WriteFile(const std::string& path, const std::function<void(std::ostream&)>& write,
               std::string& error) {
    // Beside the target, so both are on one file system and the rename can replace an older file
    // in one step.
    const std::string part = path + ".part";
    std::ofstream file(part, std::ios::binary | std::ios::trunc);
    write(file);
    // Closed before the test, because buffered data may fail to be written only now, and that
    // failure shows in the stream's state.
    file.close();
    std::error_code ec;
    if (file) fs::rename(part, path, ec);
    if (!file || ec) {
        // Reusing ec is harmless here, as the failure is already established.
        fs::remove(part, ec);
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// The table, CSV and chart of a whole plan: the same from one sim as from its merged shards.
int Report(const SimRecord& record, const SimRequest& r, std::ostream& out, std::ostream& err) {
    SimTable table;
    // at() throws for a level without upgrades, so the record needs an entry for each level that
    // has results.
    for (const SimRecord::Run& run : record.results)
        table.Add(run.level, record.upgrades.at(run.level), run.result);
    table.Print(out);
    std::string error;
    if (!r.csv.empty() && !WriteFile(
                              r.csv, [&](std::ostream& o) { table.WriteCsv(o); }, error)) {
        err << "sim: " << error << '\n';
        return 2;
    }
    if (!r.plot.empty() && !MakeChart(record, table.Rows()).WritePng(r.plot, error)) {
        err << "sim: " << error << '\n';
        return 2;
    }
    return 0;
}

int Merge(const SimRequest& r, std::ostream& out, std::ostream& err) {
    std::string error;
    // Checks csv before plot and stops at the first bad one, so `error` names that path.
    if ((!r.csv.empty() && !FolderExists(r.csv, error)) ||
        (!r.plot.empty() && !FolderExists(r.plot, error))) {
        err << "sim merge: " << error << '\n';
        return 2;
    }
    // Filled in input order, so parts[i] came from r.inputs[i] when both go to the merge.
    std::vector<SimRecord> parts;
    for (const std::string& file : r.inputs) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            err << "sim merge: cannot read " << file << '\n';
            return 2;
        }
        SimRecord part;
        if (!ReadSimRecord(in, file, part, error)) {
            err << "sim merge: " << error << '\n';
            return 2;
        }
        parts.push_back(std::move(part));
    }
    SimRecord whole;
    if (!MergeSimRecords(parts, r.inputs, whole, error)) {
        err << "sim merge: " << error << '\n';
        return 2;
    }
    return Report(whole, r, out, err);
}

// The plan's upgrade setting as text, such as "1,1,1" or "campaign"; it goes into the record and
// from there into the chart's title.
std::string PlanUpgrades(const SimRequest& r) {
    if (r.campaign) return "campaign";
    return std::to_string(r.upgrades[0]) + "," + std::to_string(r.upgrades[1]) + "," +
           std::to_string(r.upgrades[2]);
}

// A level run under way: its folder goes when it ends.
struct RunningRun {
    int level = 0;
    int run = 0;
    TempFolder folder;
};

}  // namespace

// "7" means 7 to 7 and "1-15" is split at the first dash. "-3" fails on its empty first half;
// "1--3" reads -3 as the last level and fails the order check. The outputs may have been changed
// when this returns false.
bool ParseLevelRange(const std::string& text, int& first, int& last) {
    const size_t dash = text.find('-');
    const std::string_view all(text);
    if (dash == std::string::npos) {
        if (!ReadWhole(all, first)) return false;
        last = first;
    } else if (!ReadWhole(all.substr(0, dash), first) || !ReadWhole(all.substr(dash + 1), last)) {
        return false;
    }
    return first >= 1 && last >= first && last <= kSimMaxLevel;
}

bool ParseUpgrades(const std::string& text, std::array<int, 3>& upgrades) {
    std::string_view rest(text);
    for (size_t i = 0; i < upgrades.size(); ++i) {
        const size_t comma = rest.find(',');
        const bool lastOne = i + 1 == upgrades.size();
        // A comma must follow the first two numbers and must not follow the third: "1,1" fails at
        // the second number, "1,1,1,1" at the third.
        if (lastOne != (comma == std::string_view::npos)) return false;
        // For the last number comma is npos, and substr then takes all that remains.
        if (!ReadWhole(rest.substr(0, comma), upgrades[i])) return false;
        if (upgrades[i] < 1 || upgrades[i] > 20) return false;
        if (!lastOne) rest.remove_prefix(comma + 1);
    }
    return true;
}

bool ParseShard(const std::string& text, int& shard, int& shards) {
    const size_t slash = text.find('/');
    if (slash == std::string::npos) return false;
    const std::string_view all(text);
    // Shards count from 1, so "2/4" is valid while "0/4" and "5/4" are not.
    return ReadWhole(all.substr(0, slash), shard) && ReadWhole(all.substr(slash + 1), shards) &&
           shard >= 1 && shard <= shards && shards <= kMaxShards;
}

// Depends only on the plan's seed, the level and the run, so a run plays the same seed in
// whichever shard it falls. Seed 1, level 3, run 4 gives 1 + 2000 + 4 = 2005.
uint64_t SimRunSeed(uint64_t seed, int level, int run) {
    // Unsigned arithmetic: a seed near the top wraps around, still the same for the same sim.
    return seed + 1000u * static_cast<uint64_t>(level - 1) + static_cast<uint64_t>(run);
}

// The options and callbacks hold references to r, so it must outlive the parse that fills it.
CLI::App* AddSimCommand(CLI::App& app, SimRequest& r) {
    CLI::App* sim = app.add_subcommand(
        "sim",
        "Play each level of a range N times headless with the autoplay driver, in parallel, "
        "from a fixed or a campaign save state, and print win rate, duration, crowd, kills, "
        "gold and what the traps and set-pieces did per level");
    sim->add_option_function<std::string>(
           "--levels",
           [&r](const std::string& text) {
               // Throwing ValidationError lets CLI11 report a bad value like its own errors.
               if (!ParseLevelRange(text, r.firstLevel, r.lastLevel))
                   throw CLI::ValidationError(
                       "--levels",
                       "expected a level range FIRST-LAST of 1-based levels with "
                       "FIRST <= LAST (like 1-15), or one level; got '" +
                           text + "'");
           },
           "Levels to play, like 1-15 (required)")
        ->type_name("A-B");
    sim->add_option("--runs", r.runs, "Runs per level (default 20)")
        ->type_name("N")
        ->check(WholeNumber(1, 1000000));
    sim->add_option("--seed", r.seed,
                    "First seed (default 1); run i of level L plays S + 1000(L-1) + i, and the "
                    "campaign's playthrough p (0-2) its k-th level S + 2^40 + 1000000p + k")
        ->type_name("S")
        ->check(UnsignedWholeNumber());
    sim->add_option_function<std::string>(
           "--upgrades",
           [&r](const std::string& text) {
               // Assigned on both paths, so the flag follows the text just given. With "campaign"
               // r.upgrades keeps its values, which PlanUpgrades and RunSim then ignore.
               r.campaign = text == "campaign";
               if (!r.campaign && !ParseUpgrades(text, r.upgrades))
                   throw CLI::ValidationError(
                       "--upgrades",
                       "expected three upgrade levels manpower,income,boss, each "
                       "1 to 20 (like 1,1,1), or campaign; got '" +
                           text + "'");
           },
           "Upgrade levels manpower,income,boss (default 1,1,1), or campaign: those the "
           "driver's economy reaches by each level from a fresh save")
        ->type_name("m,i,b|campaign");
    sim->add_option("--jobs", r.jobs, "Games played at once (default: the machine's cores)")
        ->type_name("N")
        ->check(WholeNumber(1, kMaxJobs));
    sim->add_option_function<std::string>(
           "--shard",
           [&r](const std::string& text) {
               if (!ParseShard(text, r.shard, r.shards))
                   throw CLI::ValidationError(
                       "--shard", "expected i/n with 1 <= i <= n <= " + std::to_string(kMaxShards) +
                                      " (like 2/4); got '" + text + "'");
           },
           "Play only shard i of n of the plan (every n-th run) and write its raw results to "
           "--out, for `sim merge`")
        ->type_name("i/n");
    sim->add_option("--out", r.out, "Write the raw results to FILE (for `sim merge`)")
        ->type_name("FILE");
    sim->add_option("--csv", r.csv, "Also write the table as CSV to FILE")->type_name("FILE");
    sim->add_option("--plot", r.plot, "Draw win rate and duration per level into FILE.png")
        ->type_name("FILE.png");

    CLI::App* merge = sim->add_subcommand(
        "merge",
        "Print the table (and CSV and chart) of raw results written by sims with --out, "
        "every shard of one plan, as one sim of the plan would have");
    merge->add_option("files", r.inputs, "The raw results of every shard")
        ->type_name("FILE...")
        ->required();
    // Stores into the same fields as the sim's own --csv and --plot, so Report serves both
    // commands.
    merge->add_option("--csv", r.csv, "Also write the table as CSV to FILE")->type_name("FILE");
    merge->add_option("--plot", r.plot, "Draw win rate and duration per level into FILE.png")
        ->type_name("FILE.png");
    // Runs only when the merge subcommand was given; RunSim branches on this flag.
    merge->callback([&r] { r.merge = true; });
    return sim;
}

bool CheckSimRequest(const CLI::App& sim, const SimRequest& r, std::string& error) {
    // Asks the parser, not r: merge's --csv fills the same field as the sim's, and a default value
    // looks just like one typed in.
    auto given = [&](const char* name) { return sim.get_option(name)->count() > 0; };
    if (r.merge) {
        for (const char* name : {"--levels", "--runs", "--seed", "--upgrades", "--jobs", "--shard",
                                 "--out", "--csv", "--plot"})
            if (given(name)) {
                error = std::string("sim: ") + name +
                        " belongs to a sim that plays; `sim merge` takes the raw results and "
                        "its own --csv and --plot";
                return false;
            }
        return true;
    }
    // Checked here and not marked as required in the parser, since `sim merge` goes without it.
    if (!given("--levels")) {
        error = "sim: --levels is required (like --levels 1-15)";
        return false;
    }
    if (given("--shard") && !given("--out")) {
        error = "sim: --shard needs --out FILE for its raw results";
        return false;
    }
    if (given("--shard") && (given("--csv") || given("--plot"))) {
        error = "sim: a shard writes raw results only; give --csv and --plot to `sim merge`";
        return false;
    }
    return true;
}

int RunSim(const SimRequest& r, std::ostream& out, std::ostream& err) {
    if (r.merge) return Merge(r, out, err);
    std::string error;
    // All output folders are checked before the first game starts.
    for (const std::string* path : {&r.csv, &r.plot, &r.out})
        if (!path->empty() && !FolderExists(*path, error)) {
            err << "sim: " << error << '\n';
            return 2;
        }

    SimRecord record;
    record.firstLevel = r.firstLevel;
    record.lastLevel = r.lastLevel;
    record.runs = r.runs;
    record.seed = r.seed;
    record.upgradeMode = PlanUpgrades(r);
    record.shard = r.shard;
    record.shards = r.shards;

    // Held until RunSim returns, so it covers the whole play loop, where a failed Wait is checked
    // for an interrupt.
    const SimInterruptGuard interruptGuard;
    const auto start = std::chrono::steady_clock::now();
    // Ordered by level, then run. An index into this list is also the job id and the place in
    // `results`.
    std::vector<std::pair<int, int>> plan;  // this shard's runs: level, run
    std::map<int, int> levelRuns;
    // InShard picks this shard's part; with more shards than runs in the plan some get an empty
    // list, and the loop below ends with nothing played.
    for (int level = r.firstLevel; level <= r.lastLevel; ++level)
        for (int run = 0; run < r.runs; ++run)
            if (record.InShard(level, run)) {
                plan.emplace_back(level, run);
                ++levelRuns[level];
            }
    SimProgress progress(err, static_cast<int64_t>(plan.size()), levelRuns, r.lastLevel);
    // Ends the progress output before writing the message, as both go to err.
    auto fail = [&](const std::string& what, int status) {
        progress.Finish();
        err << "sim: " << what << '\n';
        return status;
    };

    std::unique_ptr<SimCampaign> campaign;
    // The campaign starts at level 1 even when firstLevel is higher, and every shard plays it in
    // full with the same seeds.
    if (r.campaign) {
        campaign = std::make_unique<SimCampaign>(r.seed, r.lastLevel);
        if (!campaign->Make(error)) return fail(error, 1);
    }
    std::map<int, SaveState> fixed;
    auto stateAt = [&](int level) -> const SaveState* {
        if (campaign) return campaign->StateAt(level);
        auto it = fixed.find(level);
        // Built at first use and kept, so all runs of a level start from one state; the map keeps
        // the pointer valid as levels are added.
        if (it == fixed.end()) it = fixed.emplace(level, FixedSaveState(level, r.upgrades)).first;
        return &it->second;
    };

    // Declared before the jobs, so that the children are gone before their folders.
    std::map<uint64_t, RunningRun> running;
    SimJobs jobs(r.jobs > 0 ? r.jobs : DefaultJobs());
    // Games finish in any order, so each result waits in its own slot.
    std::vector<std::optional<SimRunResult>> results(plan.size());
    size_t next = 0;
    while (true) {
        // Hands out work until the slots are full or nothing can start now.
        while (!jobs.Full()) {
            // The campaign first: the level runs wait for its states.
            std::optional<SimCampaign::Step> step;
            if (campaign && !campaign->Next(step, error)) return fail(error, 1);
            if (step) {
                // The bit keeps the two kinds of id apart: playthrough 2 gets 2^62 + 2, and
                // masking the bit off after the game gives 2 again.
                if (!jobs.Start(kCampaignJob | static_cast<uint64_t>(step->playthrough), step->args,
                                step->folder, error))
                    return fail(error, 1);
                // Asks the campaign again before any level run, so that all free playthroughs get
                // a slot first.
                continue;
            }
            if (next == plan.size()) break;
            const auto [level, run] = plan[next];
            const SaveState* state = stateAt(level);
            if (!state) break;  // runs come in level order: the later ones wait as well
            RunningRun job{level, run, {}};
            const uint64_t seed = SimRunSeed(r.seed, level, run);
            const std::string where =
                "level " + std::to_string(level) + ", seed " + std::to_string(seed) + ": ";
            // The order matters: the folder has to exist before the state is written, and the
            // state has to be there before the game starts. The first failure skips the rest.
            if (!job.folder.Make(error) || !WriteSaveState(*state, job.folder.path(), error) ||
                !jobs.Start(next, SimRunArgs(job.folder.path(), seed), job.folder.path(), error))
                return fail("run " + std::to_string(run + 1) + " of " + where + error, 1);
            // Moved into the map to keep the save folder until the result has been read from it.
            running.emplace(next, std::move(job));
            ++next;
        }
        // Idle right after filling means that nothing runs and nothing more could be started:
        // either all is played or the runs left still lack a state.
        if (jobs.Idle()) break;
        SimJobs::Done done;
        if (!jobs.Wait(done)) {
            // An interrupt also makes Wait fail, so it is told apart here; 130 is the shell
            // convention of 128 plus signal number 2.
            if (SimInterrupted()) return fail("interrupted", 130);
            return fail("lost track of the games it started", 1);
        }
        int status = 1;
        if (done.id & kCampaignJob) {
            if (!campaign->Played(static_cast<int>(done.id & ~kCampaignJob), done.status, done.err,
                                  error, status))
                return fail(error, status == 2 ? 2 : 1);
            progress.CampaignDone(campaign->Reached(), campaign->LevelsLeft());
            // Back to filling: this playthrough can go on, and a new state may release waiting
            // level runs.
            continue;
        }
        const auto it = running.find(done.id);
        RunningRun& job = it->second;
        SimRunResult result;
        // Reads the save folder as well as the output, so the entry may be erased only after this.
        if (!ReadSimRun(job.level, done.status, done.out, done.err, job.folder.path(), result,
                        error, status)) {
            return fail("run " + std::to_string(job.run + 1) + " of level " +
                            std::to_string(job.level) + ", seed " +
                            std::to_string(SimRunSeed(r.seed, job.level, job.run)) + ": " + error,
                        status == 2 ? 2 : 1);
        }
        // Reported before the result is moved away on the next line.
        progress.RunDone(job.level, result.outcome == SimRunResult::Outcome::Won);
        results[done.id] = std::move(result);
        // Ends the life of `job`, which refers into this entry.
        running.erase(it);
    }
    if (next != plan.size()) return fail("the campaign ended before every level had a state", 1);
    progress.Finish();

    // Covers the whole range, including levels of which this shard plays no run.
    for (int level = r.firstLevel; level <= r.lastLevel; ++level)
        record.upgrades[level] = UpgradesOf(*stateAt(level));
    // Each slot is filled by now: all plan entries were started, and a game that ended either
    // stored its result or made RunSim return. The record thus lists runs in plan order.
    for (size_t i = 0; i < plan.size(); ++i)
        record.results.push_back({plan[i].first, plan[i].second, std::move(*results[i])});

    // Written before the report, so the raw results are already on disk if the CSV or chart fails.
    if (!r.out.empty() && !WriteFile(
                              r.out, [&](std::ostream& o) { WriteSimRecord(record, o); }, error)) {
        err << "sim: " << error << '\n';
        return 2;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char summary[200];
    // A shard stops at its raw results, as its table would show only part of the plan.
    if (r.shards > 1) {
        std::snprintf(summary, sizeof summary, "sim: shard %d/%d, %zu runs in %.1f s, in %s\n",
                      r.shard, r.shards, plan.size(), wall, r.out.c_str());
        err << summary;
        return 0;
    }
    if (const int status = Report(record, r, out, err); status != 0) return status;
    // The timing goes to err, which leaves out with just the table, free of figures that change
    // from one sim to the next.
    std::snprintf(summary, sizeof summary, "sim: %zu runs in %.1f s\n", plan.size(), wall);
    err << summary;
    return 0;
}

}  // namespace hl
