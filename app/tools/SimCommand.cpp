#include "SimCommand.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "CliChecks.h"
#include "LineChart.h"
#include "SimRun.h"
#include "SimTable.h"

namespace hl {

namespace {

bool ReadWhole(std::string_view text, int& value) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

// A file can be made at `path`: its folder exists. Checked before a long sim, not after it.
bool FolderExists(const std::string& path, std::string& error) {
    const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    error = "no folder " + folder.string() + " for " + path;
    return false;
}

int64_t RunCount(const SimRequest& r) {
    return int64_t{r.lastLevel - r.firstLevel + 1} * r.runs;
}

// Redraws one line on a terminal; elsewhere says only when a level is done.
class Progress {
  public:
    Progress(std::ostream& err, const SimRequest& r)
        : err_(err), request_(r), terminal_(isatty(STDERR_FILENO) == 1), total_(RunCount(r)) {}

    void Run(int level, int run) {
        if (!terminal_) return;
        constexpr int kWidth = 20;
        const double share = static_cast<double>(done_) / total_;
        const int filled = static_cast<int>(share * kWidth);
        char line[160];
        std::snprintf(line, sizeof line, "\rsim: level %d/%d, run %d/%d [%s%s] %d%%", level,
                      request_.lastLevel, run + 1, request_.runs, std::string(filled, '#').c_str(),
                      std::string(kWidth - filled, '-').c_str(), static_cast<int>(share * 100));
        err_ << line << std::flush;
    }
    void RunDone() { ++done_; }
    void LevelDone(const SimLevelRow& row) {
        if (terminal_) return;
        char line[160];
        std::snprintf(line, sizeof line, "sim: level %d/%d done, %d runs, %.0f%% won", row.level,
                      request_.lastLevel, row.runs, row.winRate);
        err_ << line << '\n' << std::flush;
    }
    // Clears the bar so that what follows starts on a clean line.
    void Finish() {
        if (terminal_) err_ << '\r' << std::string(60, ' ') << '\r' << std::flush;
    }

  private:
    std::ostream& err_;
    const SimRequest& request_;
    bool terminal_;
    int64_t total_;
    int64_t done_ = 0;
};

LineChart MakeChart(const SimRequest& r, const std::vector<SimLevelRow>& rows) {
    LineChart chart;
    chart.title = "Win rate and duration per level: " + std::to_string(r.runs) +
                  " runs, upgrades " + std::to_string(r.upgrades[0]) + "," +
                  std::to_string(r.upgrades[1]) + "," + std::to_string(r.upgrades[2]);
    chart.categoryLabel = "Level";
    chart.bars = {"Win rate", "Win rate (%)", {}, {70, 130, 200}};
    chart.barsMax = 100;
    chart.line = {"Duration", "Mean duration (s)", {}, {230, 110, 30}};
    for (const SimLevelRow& row : rows) {
        chart.categories.push_back(std::to_string(row.level));
        chart.bars.values.push_back(row.winRate);
        chart.line.values.push_back(row.meanDuration);
    }
    return chart;
}

}  // namespace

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
        if (lastOne != (comma == std::string_view::npos)) return false;
        if (!ReadWhole(rest.substr(0, comma), upgrades[i])) return false;
        if (upgrades[i] < 1 || upgrades[i] > 20) return false;
        if (!lastOne) rest.remove_prefix(comma + 1);
    }
    return true;
}

uint64_t SimRunSeed(uint64_t seed, int level, int run) {
    // Unsigned arithmetic: a seed near the top wraps around, still the same for the same sim.
    return seed + 1000u * static_cast<uint64_t>(level - 1) + static_cast<uint64_t>(run);
}

CLI::App* AddSimCommand(CLI::App& app, SimRequest& r) {
    CLI::App* sim = app.add_subcommand(
        "sim",
        "Play each level of a range N times headless with the autoplay driver from a "
        "fixed save state and print win rate, duration, crowd, kills and gold per level");
    sim->add_option_function<std::string>(
           "--levels",
           [&r](const std::string& text) {
               if (!ParseLevelRange(text, r.firstLevel, r.lastLevel))
                   throw CLI::ValidationError(
                       "--levels",
                       "expected a level range FIRST-LAST of 1-based levels with "
                       "FIRST <= LAST (like 1-15), or one level; got '" +
                           text + "'");
           },
           "Levels to play, like 1-15")
        ->type_name("A-B")
        ->required();
    sim->add_option("--runs", r.runs, "Runs per level (default 20)")
        ->type_name("N")
        ->check(WholeNumber(1, 1000000));
    sim->add_option("--seed", r.seed,
                    "First seed (default 1); run i of level L plays S + 1000(L-1) + i")
        ->type_name("S")
        ->check(UnsignedWholeNumber());
    sim->add_option_function<std::string>(
           "--upgrades",
           [&r](const std::string& text) {
               if (!ParseUpgrades(text, r.upgrades))
                   throw CLI::ValidationError(
                       "--upgrades",
                       "expected three upgrade levels manpower,income,boss, each "
                       "1 to 20 (like 1,1,1); got '" +
                           text + "'");
           },
           "Upgrade levels manpower,income,boss (default 1,1,1)")
        ->type_name("m,i,b");
    sim->add_option("--csv", r.csv, "Also write the table as CSV to FILE")->type_name("FILE");
    sim->add_option("--plot", r.plot, "Draw win rate and duration per level into FILE.png")
        ->type_name("FILE.png");
    return sim;
}

int RunSim(const SimRequest& r, std::ostream& out, std::ostream& err) {
    std::string error;
    if ((!r.csv.empty() && !FolderExists(r.csv, error)) ||
        (!r.plot.empty() && !FolderExists(r.plot, error))) {
        err << "sim: " << error << '\n';
        return 2;
    }

    const SimInterruptGuard interruptGuard;
    const auto start = std::chrono::steady_clock::now();
    SimTable table;
    Progress progress(err, r);
    for (int level = r.firstLevel; level <= r.lastLevel; ++level) {
        for (int run = 0; run < r.runs; ++run) {
            progress.Run(level, run);
            SimRunSetup setup;
            setup.level = level;
            setup.upgrades = r.upgrades;
            setup.seed = SimRunSeed(r.seed, level, run);
            SimRunResult result;
            int status = 1;
            const bool ran = RunSimLevel(setup, result, error, status);
            if (SimInterrupted()) {
                progress.Finish();
                err << "sim: interrupted\n";
                return 130;
            }
            if (!ran) {
                progress.Finish();
                err << "sim: run " << run + 1 << " of " << error << '\n';
                return status == 2 ? 2 : 1;
            }
            table.Add(level, result);
            progress.RunDone();
        }
        progress.LevelDone(table.Rows().back());
    }
    progress.Finish();
    table.Print(out);

    if (!r.csv.empty()) {
        std::ofstream file(r.csv, std::ios::binary | std::ios::trunc);
        table.WriteCsv(file);
        file.close();
        if (!file) {
            err << "sim: cannot write " << r.csv << '\n';
            return 2;
        }
    }
    if (!r.plot.empty() && !MakeChart(r, table.Rows()).WritePng(r.plot, error)) {
        err << "sim: " << error << '\n';
        return 2;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char summary[120];
    std::snprintf(summary, sizeof summary, "sim: %lld runs in %.1f s\n",
                  static_cast<long long>(RunCount(r)), wall);
    err << summary;
    return 0;
}

}  // namespace hl
