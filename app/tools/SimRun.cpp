/*
 * Prepares one simulated level and reads back what it produced. A SaveState is written to a
 * folder's store, a child process plays one level in that folder with the arguments of SimRunArgs,
 * and ReadSimRun then joins three sources into one SimRunResult: the exit status, the printed
 * lines and the gold left in the store. The order matters, because the gold is read from the same
 * folder after the child has saved. The interrupt flag is shared by the signal handler, the guard
 * that installs it and SimInterrupted().
 */
#include "SimRun.h"

#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <sstream>
#include <system_error>

#include "game/flow/SaveKeys.h"
#include "platform/store/SqliteStore.h"

namespace hl {

namespace {

namespace fs = std::filesystem;

// The handler may only touch a flag of this type; anything richer is not allowed inside a signal
// handler. The two saved actions are process-wide, so guards must not overlap: a second one would
// save the first one's handler as the previous action.
volatile sig_atomic_t interrupted = 0;
struct sigaction previousInt {};
struct sigaction previousTerm {};

extern "C" void OnInterrupt(int) {
    interrupted = 1;
}

// The driver banks the last level's gold before it stops, so one level is enough.
constexpr int kChildLevels = 1;

// Takes a number off the front of `s`: "37, zombies" gives 37 and leaves ", zombies". Leading
// blanks, a plus sign and values too large for an int are refused, and `s` is then left as it was.
bool ReadInt(std::string_view& s, int& value) {
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || ptr == s.data()) return false;
    s.remove_prefix(static_cast<size_t>(ptr - s.data()));
    return true;
}

// Consumes the prefix only on a full match, so a caller can try "won", "lost" and "timed out" in
// turn on the same text.
bool Skip(std::string_view& s, std::string_view prefix) {
    if (!s.starts_with(prefix)) return false;
    s.remove_prefix(prefix.size());
    return true;
}

// Keeps one entry per key: a match is replaced whole, type included, and a new key goes to the
// end, so a sorted state may no longer be sorted afterwards.
void Set(SaveState& state, KeyValueStore::Entry entry) {
    const auto it = std::find_if(state.begin(), state.end(),
                                 [&](const KeyValueStore::Entry& e) { return e.key == entry.key; });
    if (it == state.end())
        state.push_back(std::move(entry));
    else
        *it = std::move(entry);
}

}  // namespace

SaveState FixedSaveState(int level, const std::array<int, 3>& upgrades) {
    using Type = KeyValueStore::Type;
    auto number = [](std::string_view key, int value) {
        return KeyValueStore::Entry{.key = std::string(key), .type = Type::Int, .intValue = value};
    };
    auto text = [](const std::string& key, std::string_view value) {
        return KeyValueStore::Entry{
            .key = key, .type = Type::Text, .textValue = std::string(value)};
    };
    // The counter holds levels already won, so level 5 is stored as 4. Gold starts at 0 because
    // ReadSimRun takes the final counter as the run's earnings without subtracting anything.
    return {number(SaveKeys::LevelCounter, level - 1),
            number(SaveKeys::GoldCounter, 0),
            number(SaveKeys::Upgrade0Level, upgrades[0]),
            number(SaveKeys::Upgrade1Level, upgrades[1]),
            number(SaveKeys::Upgrade2Level, upgrades[2]),
            number(SaveKeys::Sound, 0),
            number(SaveKeys::Vibration, 0),
            text(SaveKeys::WeaponItem(0), SaveKeys::StatusSelected),
            text(SaveKeys::WeaponItem(1), SaveKeys::StatusObtained),
            text(SaveKeys::WeaponItem(2), SaveKeys::StatusObtained),
            text(SaveKeys::CharacterItem(0), SaveKeys::StatusSelected)};
}

std::array<int, 3> UpgradesOf(const SaveState& state) {
    std::array<int, 3> upgrades{1, 1, 1};
    const std::array<std::string_view, 3> keys{SaveKeys::Upgrade0Level, SaveKeys::Upgrade1Level,
                                               SaveKeys::Upgrade2Level};
    // An entry under the right key but of another type is passed over, leaving that upgrade at 1.
    for (const KeyValueStore::Entry& e : state)
        for (size_t i = 0; i < keys.size(); ++i)
            if (e.key == keys[i] && e.type == KeyValueStore::Type::Int) upgrades[i] = e.intValue;
    return upgrades;
}

void SetInt(SaveState& state, std::string_view key, int value) {
    Set(state, {.key = std::string(key), .type = KeyValueStore::Type::Int, .intValue = value});
}

bool WriteSaveState(const SaveState& state, const fs::path& folder, std::string& error) {
    std::string notice;
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(folder.string(), notice, error);
    if (!store) return false;
    for (const KeyValueStore::Entry& e : state) {
        // Starts false so that a type outside the three cases is reported as a failed write
        // instead of being dropped silently.
        bool ok = false;
        switch (e.type) {
            case KeyValueStore::Type::Int:
                ok = store->SetInt(e.key, e.intValue);
                break;
            case KeyValueStore::Type::Real:
                ok = store->SetFloat(e.key, e.realValue);
                break;
            case KeyValueStore::Type::Text:
                ok = store->SetString(e.key, e.textValue);
                break;
        }
        if (!ok) {
            error = "cannot write the save store in " + folder.string() + ": " + store->LastError();
            return false;
        }
    }
    store->Save();
    return true;
}

bool ReadSaveState(const fs::path& folder, SaveState& state, std::string& error) {
    std::string notice;
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(folder.string(), notice, error);
    if (!store) return false;
    state = store->Entries();
    // Entries come in the store's order; the state is compared and copied, so sort it once.
    std::sort(state.begin(), state.end(),
              [](const auto& a, const auto& b) { return a.key < b.key; });
    return true;
}

std::vector<std::string> SimRunArgs(const fs::path& folder, uint64_t seed) {
    return {"--headless",    "--levels", std::to_string(kChildLevels), "--tally", "--save-dir",
            folder.string(), "--seed",   std::to_string(seed)};
}

// Eats the line from left to right. `level` is written as soon as its number is read, so it means
// something only when a result comes back; gold and tally keep their defaults here.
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
    // from_chars ignores the locale, so "41.2" reads the same everywhere.
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), r.duration);
    if (ec != std::errc() || ptr == s.data()) return std::nullopt;
    s.remove_prefix(static_cast<size_t>(ptr - s.data()));
    if (!Skip(s, " s, crowd ") || !ReadInt(s, r.crowd) || !Skip(s, ", zombies killed ") ||
        !ReadInt(s, r.zombiesKilled))
        return std::nullopt;
    // getline removes only the newline, so a line ended by CR LF still carries its "\r"; other
    // trailing text rejects the line.
    if (!s.empty() && s != "\r") return std::nullopt;
    return r;
}

bool ReadSimRun(int level, int status, const std::string& out, const std::string& err,
                const fs::path& folder, SimRunResult& result, std::string& error, int& exitStatus) {
    // The default for every failure below. It stays 1 on success too, so callers should look at it
    // only after a false return.
    exitStatus = 1;
    if (status != 0) {
        error = "the game " +
                (status < 0 ? std::string("did not exit normally")
                            : "exited with status " + std::to_string(status)) +
                (err.empty() ? std::string() : ":\n" + err);
        // A negative status is no exit code that could be passed on, so it stays 1; a child that
        // exited with 3 gives 3.
        if (status > 0) exitStatus = status;
        return false;
    }
    std::optional<SimRunResult> parsed;
    std::optional<LevelTally> tally;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        int number = 0;
        // The first level line with the right number wins, and only lines after it are tried as
        // the tally. A line for another level is dropped and the search goes on.
        if (!parsed) {
            parsed = ParseLevelLine(line, number);
            if (parsed && number != level) parsed.reset();
        } else if (!tally) {
            tally = ParseTallyLine(line, number);
            if (tally && number != level) tally.reset();
        }
    }
    if (!parsed || !tally) {
        error = std::string("the game printed no ") + (parsed ? "tally" : "line") +
                " for the level:\n" + out;
        return false;
    }
    parsed->tally = std::move(*tally);

    std::string notice;
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(folder.string(), notice, error);
    if (!store) {
        // Open has already put its reason in `error`, which is kept behind the new prefix.
        error = "cannot read the store afterwards: " + error;
        return false;
    }
    parsed->goldEarned = store->GetInt(SaveKeys::GoldCounter, 0);
    result = std::move(*parsed);
    return true;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // An empty path means the folder was never made or was moved to another object. The error code
    // overload keeps a failed removal from throwing out of the destructor.
    if (!path_.empty()) fs::remove_all(path_, ec);
}

bool TempFolder::Make(std::string& error) {
    std::string pattern = (fs::temp_directory_path() / "hordeline-sim-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable buffer, and `pattern` holds
    // the real name afterwards.
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder " + pattern + ": " + std::strerror(errno);
        return false;
    }
    path_ = pattern;
    return true;
}

SimInterruptGuard::SimInterruptGuard() {
    // Cleared before the handlers go in, so an interrupt seen under an earlier guard does not stop
    // this sim.
    interrupted = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: the wait for a child wakes up
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

SimInterruptGuard::~SimInterruptGuard() {
    // Only the handlers are restored. The flag keeps its value, so SimInterrupted() still answers
    // correctly after the guard has gone.
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
}

bool SimInterrupted() {
    return interrupted != 0;
}

}  // namespace hl
