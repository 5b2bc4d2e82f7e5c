#include "SimRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>
#include <vector>

#include "game/flow/SaveKeys.h"
#include "platform/store/SqliteStore.h"

extern char** environ;

namespace hl {

namespace {

namespace fs = std::filesystem;

volatile sig_atomic_t interrupted = 0;
struct sigaction previousInt {};
struct sigaction previousTerm {};

extern "C" void OnInterrupt(int) {
    interrupted = 1;
}

// The driver banks the last level's gold before it stops, so one level is enough.
constexpr int kChildLevels = 1;

// A folder of its own under the system's temporary folder, removed when this goes.
class TempFolder {
  public:
    bool Make(std::string& error) {
        std::string pattern = (fs::temp_directory_path() / "hordeline-sim-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a temporary folder " + pattern + ": " + std::strerror(errno);
            return false;
        }
        path_ = pattern;
        return true;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string SelfExecutable() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("/proc/self/exe") : self.string();
}

// The save state of a player who has won `level - 1` levels with the given upgrades and spent
// every coin: the fresh install's inventory, no sound or vibration.
bool PrepareStore(const SimRunSetup& setup, const fs::path& folder, std::string& error) {
    std::string notice;
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(folder.string(), notice, error);
    if (!store) return false;
    const bool ok = store->SetInt(SaveKeys::LevelCounter, setup.level - 1) &&
                    store->SetInt(SaveKeys::GoldCounter, 0) &&
                    store->SetInt(SaveKeys::Upgrade0Level, setup.upgrades[0]) &&
                    store->SetInt(SaveKeys::Upgrade1Level, setup.upgrades[1]) &&
                    store->SetInt(SaveKeys::Upgrade2Level, setup.upgrades[2]) &&
                    store->SetInt(SaveKeys::Sound, 0) && store->SetInt(SaveKeys::Vibration, 0) &&
                    store->SetString(SaveKeys::WeaponItem(0), SaveKeys::StatusSelected) &&
                    store->SetString(SaveKeys::WeaponItem(1), SaveKeys::StatusObtained) &&
                    store->SetString(SaveKeys::WeaponItem(2), SaveKeys::StatusObtained) &&
                    store->SetString(SaveKeys::CharacterItem(0), SaveKeys::StatusSelected);
    if (!ok) {
        error = "cannot write the save store in " + folder.string() + ": " + store->LastError();
        return false;
    }
    store->Save();
    return true;
}

// Runs `program` with `args` (args[0] its name) and its output in files of `folder`; the exit
// status, or -1 when it did not exit.
int RunChild(const std::string& program, const std::vector<std::string>& args,
             const fs::path& folder, std::string& out, std::string& err, std::string& error) {
    const std::string outPath = (folder / "stdout").string();
    const std::string errPath = (folder / "stderr").string();
    std::vector<std::string> text = args;
    std::vector<char*> argv;
    for (std::string& a : text) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawnError =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0) {
        error = "cannot run " + text[0] + ": " + std::strerror(spawnError);
        return -1;
    }
    int wstatus = 0;
    bool ended = false;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
        // The child shares the terminal and usually got the Ctrl-C too; make sure it goes.
        if (interrupted && !ended) {
            kill(pid, SIGTERM);
            ended = true;
        }
    }
    out = ReadText(outPath);
    err = ReadText(errPath);
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

bool ReadInt(std::string_view& s, int& value) {
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || ptr == s.data()) return false;
    s.remove_prefix(static_cast<size_t>(ptr - s.data()));
    return true;
}

bool Skip(std::string_view& s, std::string_view prefix) {
    if (!s.starts_with(prefix)) return false;
    s.remove_prefix(prefix.size());
    return true;
}

}  // namespace

SimInterruptGuard::SimInterruptGuard() {
    interrupted = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: the wait for the child wakes up
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

SimInterruptGuard::~SimInterruptGuard() {
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
}

bool SimInterrupted() {
    return interrupted != 0;
}

std::optional<SimRunResult> ParseLevelLine(std::string_view s, int& level) {
    SimRunResult r;
    if (!Skip(s, "level ") || !ReadInt(s, level) || !Skip(s, ": ")) return std::nullopt;
    if (Skip(s, "won"))
        r.outcome = SimRunResult::Outcome::Won;
    else if (Skip(s, "lost"))
        r.outcome = SimRunResult::Outcome::Lost;
    else if (Skip(s, "timed out"))
        r.outcome = SimRunResult::Outcome::TimedOut;
    else
        return std::nullopt;
    if (!Skip(s, " in ")) return std::nullopt;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), r.duration);
    if (ec != std::errc() || ptr == s.data()) return std::nullopt;
    s.remove_prefix(static_cast<size_t>(ptr - s.data()));
    if (!Skip(s, " s, crowd ") || !ReadInt(s, r.crowd) || !Skip(s, ", zombies killed ") ||
        !ReadInt(s, r.zombiesKilled))
        return std::nullopt;
    if (!s.empty() && s != "\r") return std::nullopt;
    return r;
}

bool RunSimLevel(const SimRunSetup& setup, SimRunResult& result, std::string& error,
                 int& exitStatus) {
    exitStatus = 1;
    const std::string where =
        "level " + std::to_string(setup.level) + ", seed " + std::to_string(setup.seed) + ": ";
    TempFolder folder;
    if (!folder.Make(error) || !PrepareStore(setup, folder.path(), error)) {
        error = where + error;
        return false;
    }

    // This very build even when a rebuild has replaced its file since the sim started.
    const std::string program = setup.executable.empty() ? "/proc/self/exe" : setup.executable;
    const std::string exe = setup.executable.empty() ? SelfExecutable() : setup.executable;
    std::string out, err;
    const int status =
        RunChild(program,
                 {exe, "--headless", "--levels", std::to_string(kChildLevels), "--save-dir",
                  folder.path().string(), "--seed", std::to_string(setup.seed)},
                 folder.path(), out, err, error);
    if (status != 0) {
        if (error.empty())
            error = "the game " +
                    (status < 0 ? std::string("did not exit normally")
                                : "exited with status " + std::to_string(status)) +
                    (err.empty() ? std::string() : ":\n" + err);
        error = where + error;
        if (status > 0) exitStatus = status;
        return false;
    }

    std::optional<SimRunResult> parsed;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        int number = 0;
        parsed = ParseLevelLine(line, number);
        if (parsed && number == setup.level) break;
        parsed.reset();
    }
    if (!parsed) {
        error = where + "the game printed no line for the level:\n" + out;
        return false;
    }

    std::string notice;
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(folder.path().string(), notice, error);
    if (!store) {
        error = where + "cannot read the store afterwards: " + error;
        return false;
    }
    parsed->goldEarned = store->GetInt(SaveKeys::GoldCounter, 0);
    result = *parsed;
    return true;
}

}  // namespace hl
