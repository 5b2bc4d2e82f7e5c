// The game killed at any moment (inside a burst of its own save-store writes, during play,
// start-up or a scene reload) leaves a store that opens without a damage notice and holds every
// write the game saw return. Kills come one after another on one save folder, so each run
// starts from what the last kill left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "RunHordeline.h"
#include "platform/store/SqliteStore.h"
#include "support/StoreTrace.h"
#include "support/TempDir.h"

namespace hl {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using test::StoreImage;
using test::TraceLine;

// Enough for the normal suite; `make crash-test` asks for many more.
constexpr int kDefaultKills = 12;
// A run's trace lines before its kill when counted: at most its start-up burst and the collects
// and upgrade buys of its first two or three levels. Levels grow longer as the save advances,
// so the count is kept to what a run reaches within kCountedLimit.
constexpr size_t kMaxLinesBeforeKill = 60;
constexpr auto kCountedLimit = std::chrono::milliseconds(2500);

uint64_t FromEnv(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

// The game, headless and autoplaying, reporting its store writes through a pipe.
class TracedGame {
  public:
    TracedGame(const fs::path& folder, uint64_t seed, const fs::path& log) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        const std::string exe = test::HordelineExe();
        std::vector<std::string> args = {exe,
                                         "--headless",
                                         "--levels",
                                         "1000",
                                         "--save-dir",
                                         folder.string(),
                                         "--seed",
                                         std::to_string(seed),
                                         "--store-trace",
                                         "/dev/fd/" + std::to_string(fds[1])};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(nullFd, STDIN_FILENO);
            dup2(logFd, STDOUT_FILENO);
            dup2(logFd, STDERR_FILENO);
            fcntl(fds[1], F_SETFD, 0);  // the one descriptor the game inherits
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        close(logFd);
        close(nullFd);
        close(fds[1]);
        fd_ = fds[0];
    }
    ~TracedGame() {
        if (pid_ > 0 && !reaped_) Kill();
        if (fd_ >= 0) close(fd_);
    }
    TracedGame(const TracedGame&) = delete;
    TracedGame& operator=(const TracedGame&) = delete;

    bool Started() const { return pid_ > 0 && fd_ >= 0; }

    // Reads trace lines until `count` have come, `deadline` passes or the game ends.
    void ReadUntil(size_t count, Clock::time_point deadline) {
        while (lines.size() < count && !ended_) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) return;
            if (p.revents != 0) ReadAvailable();
        }
    }

    // Kills the game unless it has ended by itself, reaps it and reads the rest of its trace.
    // True when the kill ended it.
    bool Kill() {
        const bool killed = waitpid(pid_, &status, WNOHANG) == 0;
        if (killed) {
            kill(pid_, SIGKILL);
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
        reaped_ = true;
        // Everything the game wrote is in the pipe now; nothing may still be writing to it.
        fcntl(fd_, F_SETFL, O_NONBLOCK);
        while (!ended_ && ReadAvailable()) {
        }
        return killed;
    }

    std::vector<std::string> lines;
    std::string partial;  // bytes after the last newline: a line cut by the kill
    int status = 0;       // wait status once reaped

  private:
    // False when nothing more can be read now.
    bool ReadAvailable() {
        char buffer[8192];
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n == 0) ended_ = true;
        if (n <= 0) return false;
        partial.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = partial.find('\n')) != std::string::npos;) {
            lines.push_back(partial.substr(0, end));
            partial.erase(0, end + 1);
        }
        return true;
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    bool ended_ = false;
    bool reaped_ = false;
};

// Applies a run's acknowledged writes to `expected`. Returns a fault, else empty; `inFlight`
// gets the write that was tried and never came back.
std::string Replay(const std::vector<std::string>& lines, StoreImage& expected,
                   std::optional<TraceLine>& inFlight, long& acknowledged) {
    inFlight.reset();
    for (const auto& text : lines) {
        std::optional<TraceLine> line = test::ParseTraceLine(text);
        if (!line) return "malformed trace line: " + text;
        if (line->phase == "fail") return "the game's write failed: " + text;
        if (line->phase == "try") {
            if (inFlight) return "a write tried while another was in flight: " + text;
            inFlight = line;
            continue;
        }
        if (!inFlight || inFlight->n != line->n || inFlight->kind != line->kind ||
            inFlight->key != line->key || inFlight->value != line->value)
            return "an acknowledgement without its write: " + text;
        test::Apply(expected, *line);
        inFlight.reset();
        ++acknowledged;
    }
    return {};
}

std::string Describe(const std::optional<std::string>& value) {
    return value ? "'" + *value + "'" : "(absent)";
}

std::optional<std::string> Find(const StoreImage& image, const std::string& key) {
    auto it = image.find(key);
    return it == image.end() ? std::nullopt : std::optional<std::string>(it->second);
}

// The keys where `found` is not `expected`, one line each; empty when they agree.
std::string Differences(const StoreImage& expected, const StoreImage& found) {
    std::string out;
    auto note = [&](const std::string& key) {
        auto want = Find(expected, key), got = Find(found, key);
        if (want != got)
            out += "  " + key + ": expected " + Describe(want) + ", found " + Describe(got) + "\n";
    };
    for (const auto& [key, value] : expected) note(key);
    for (const auto& [key, value] : found)
        if (!expected.contains(key)) note(key);
    return out;
}

std::string CorruptFiles(const fs::path& folder) {
    std::string names;
    std::error_code ec;
    for (const auto& file : fs::directory_iterator(folder, ec)) {
        const std::string name = file.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos) names += " " + name;
    }
    return names;
}

std::string Tail(const fs::path& file) {
    const std::string text = test::ReadFile(file);
    return text.size() > 2000 ? "..." + text.substr(text.size() - 2000) : text;
}

struct Tally {
    int kills = 0;
    int countedKills = 0;  // right after a given trace line
    int countedLate = 0;   // of those, the line did not come in time: killed at the limit
    int timedKills = 0;
    int inFlight = 0;  // kills that landed between a write's try and its acknowledgement
    int committed = 0;
    int notCommitted = 0;
    int sameValue = 0;   // in flight but writing the value already there: either way alike
    int silentRuns = 0;  // killed before their first write
    long acknowledged = 0;
};

TEST(GameCrashTest, KilledGameLosesNoAcknowledgedWrite) {
    const int kills = static_cast<int>(FromEnv("HORDELINE_CRASH_KILLS", kDefaultKills));
    const uint64_t seed = FromEnv("HORDELINE_CRASH_SEED", std::random_device{}());
    SCOPED_TRACE("HORDELINE_CRASH_SEED=" + std::to_string(seed));
    std::mt19937_64 random(seed);
    test::TempDir dir;
    const fs::path folder = dir / "save";
    const fs::path copy = dir / "copy";
    const fs::path log = dir / "game.log";
    StoreImage expected;  // a fresh folder holds nothing
    Tally tally;
    const auto started = Clock::now();
    size_t reach = kMaxLinesBeforeKill;  // lines a run is expected to write within the limit

    for (int k = 0; k < kills; ++k) {
        const bool counted = random() % 2 == 0;
        const size_t line = 1 + random() % reach;
        // 0 to 2000 us, the short delays as likely as the long ones by order of magnitude: a
        // write takes well under a millisecond and bursts end soon after the line is seen.
        const auto delay = std::chrono::microseconds(static_cast<int64_t>(
            std::pow(2001.0, std::uniform_real_distribution<double>(0, 1)(random)) - 1));
        const auto at = std::chrono::milliseconds(random() % 1501);
        const std::string when = counted ? "after trace line " + std::to_string(line) + " + " +
                                               std::to_string(delay.count()) + " us"
                                         : std::to_string(at.count()) + " ms after start";
        const std::string context = "kill " + std::to_string(k) + " (" + when + ")";

        TracedGame game(folder, static_cast<uint64_t>(k) + 1, log);
        ASSERT_TRUE(game.Started()) << context << ": cannot start " << test::HordelineExe();
        const auto start = Clock::now();
        if (counted) {
            game.ReadUntil(line, start + kCountedLimit);
            if (game.lines.size() >= line) {
                reach = std::min(reach + 2, kMaxLinesBeforeKill);
            } else {
                reach = std::max<size_t>(game.lines.size(), 2);
                ++tally.countedLate;
            }
            std::this_thread::sleep_for(delay);
        } else {
            game.ReadUntil(SIZE_MAX, start + at);
        }
        if (!game.Kill()) {
            // Only a finished run may end before its kill; it then has nothing in flight.
            ASSERT_TRUE(WIFEXITED(game.status) && WEXITSTATUS(game.status) == 0)
                << context << ": the game ended by itself, wait status " << game.status << "\n"
                << Tail(log);
        }
        ++tally.kills;
        ++(counted ? tally.countedKills : tally.timedKills);
        if (game.lines.empty()) ++tally.silentRuns;
        ASSERT_EQ(game.partial, "") << context << ": a trace line was cut";

        std::optional<TraceLine> inFlight;
        const std::string fault = Replay(game.lines, expected, inFlight, tally.acknowledged);
        ASSERT_EQ(fault, "") << context << "\n" << Tail(log);

        // Every other time the check reads a copy, so the next run opens the files exactly as
        // the kill left them, log and all; otherwise the next run finds them checkpointed.
        fs::path checked = folder;
        if (k % 2 == 0 && fs::exists(folder)) {
            fs::remove_all(copy);
            fs::create_directories(copy);
            for (const auto& file : fs::directory_iterator(folder)) {
                if (file.path().filename().string().starts_with("save.db"))
                    fs::copy_file(file.path(), copy / file.path().filename());
            }
            checked = copy;
        }
        std::string notice, error;
        auto store = SqliteStore::Open(checked.string(), notice, error);
        ASSERT_TRUE(store) << context << ": " << error;
        EXPECT_EQ(notice, "") << context;
        StoreImage found = test::ImageOf(*store);
        store.reset();
        ASSERT_EQ(CorruptFiles(folder) + CorruptFiles(checked), "") << context;
        ASSERT_EQ(Tail(log).find("store: "), std::string::npos) << context << "\n" << Tail(log);

        StoreImage rest = found;
        if (inFlight) {
            ++tally.inFlight;
            const auto old = Find(expected, inFlight->key);
            const auto now = test::ValueAfter(*inFlight);
            const auto got = Find(found, inFlight->key);
            ASSERT_TRUE(got == old || got == now)
                << context << ": in flight " << inFlight->key << " = " << Describe(now) << " over "
                << Describe(old) << ", found " << Describe(got);
            ++(old == now ? tally.sameValue : got == now ? tally.committed : tally.notCommitted);
            rest.erase(inFlight->key);
            expected.erase(inFlight->key);
        }
        ASSERT_EQ(Differences(expected, rest), "")
            << context << ": the store is not what the acknowledged writes left\n"
            << Tail(log);
        expected = found;

        if ((k + 1) % 100 == 0) {
            std::printf("[crash] %d/%d kills, level %s, %.0f s\n", k + 1, kills,
                        Describe(Find(expected, "LevelCounter")).c_str(),
                        std::chrono::duration<double>(Clock::now() - started).count());
            std::fflush(stdout);
        }
    }

    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    auto value = [&](const char* key) { return Describe(Find(expected, key)); };
    std::printf(
        "[crash] seed %llu: %d kills (%d after a trace line, %d of them at the limit for want of "
        "it; %d timed; %d before any write) in %.1f s\n"
        "[crash] %d with a write in flight: %d committed, %d not, %d rewriting the same value\n"
        "[crash] %ld acknowledged writes checked; the save reached LevelCounter %s, gold %s, "
        "upgrades %s/%s/%s\n",
        static_cast<unsigned long long>(seed), tally.kills, tally.countedKills, tally.countedLate,
        tally.timedKills, tally.silentRuns, seconds, tally.inFlight, tally.committed,
        tally.notCommitted, tally.sameValue, tally.acknowledged, value("LevelCounter").c_str(),
        value("GoldCounter").c_str(), value("upgrade0_level").c_str(),
        value("upgrade1_level").c_str(), value("upgrade2_level").c_str());
    RecordProperty("kills", tally.kills);
    RecordProperty("in_flight", tally.inFlight);
    RecordProperty("in_flight_committed", tally.committed);
    RecordProperty("in_flight_not_committed", tally.notCommitted);
    RecordProperty("acknowledged_writes", static_cast<int>(tally.acknowledged));
}

// A run that ends by itself reports every write as tried and acknowledged, and its trace
// replayed from nothing is exactly the store it left.
TEST(GameCrashTest, TraceOfAFinishedRunIsItsStore) {
    test::TempDir dir;
    const fs::path trace = dir / "trace.txt";
    test::RunResult run =
        test::RunHordeline({"--headless", "--levels", "2", "--save-dir", (dir / "save").string(),
                            "--store-trace", trace.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines;
    const std::string text = test::ReadFile(trace);
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
        lines.push_back(text.substr(start, end - start));
    ASSERT_TRUE(text.ends_with('\n')) << text;

    StoreImage replayed;
    std::optional<TraceLine> inFlight;
    long acknowledged = 0;
    ASSERT_EQ(Replay(lines, replayed, inFlight, acknowledged), "");
    EXPECT_FALSE(inFlight.has_value()) << (inFlight ? inFlight->key : "");
    std::string notice, error;
    auto store = SqliteStore::Open((dir / "save").string(), notice, error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(Differences(replayed, test::ImageOf(*store)), "");
    EXPECT_EQ(store->GetInt("LevelCounter"), 2);
}

TEST(GameCrashTest, UnopenableTraceFileIsABadArgument) {
    test::TempDir dir;
    const std::string trace = (dir / "a-folder").string();
    fs::create_directories(trace);
    test::RunResult run = test::RunHordeline({"--headless", "--levels", "1", "--save-dir",
                                              (dir / "save").string(), "--store-trace", trace});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--store-trace: " + trace + ": cannot open for writing"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(dir / "save")) << "nothing runs after a bad argument";
}

}  // namespace
}  // namespace hl
