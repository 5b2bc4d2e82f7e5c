/*
 * Plays many levels in one process on a single scene, to show whether memory, objects, pools and
 * frame cost hold steady. Data, store and services are set up first, then the autoplay driver
 * advances the game through a frame callback that adds its measurements to `current`. Each scene
 * reload completes that record and moves it to `levels`, which is checked once the run is over.
 * The driver's own output goes to a stream that only counts outcomes. The exit status is 0 when
 * the checks pass, 1 when they do not, and 2 when the run could not be set up, reloaded or
 * written.
 */
#include "SoakCommand.h"

#include <time.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <streambuf>

#include "Autoplay.h"
#include "CliChecks.h"
#include "DataPath.h"
#include "Language.h"
#include "SimRun.h"
#include "SoakReport.h"
#include "game/GameTypes.h"
#include "game/combat/PoolController.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/data/SceneDocument.h"
#include "platform/data/SceneSnapshot.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/services/ServiceHost.h"
#include "platform/store/SaveStore.h"
#include "platform/store/SqliteStore.h"

namespace hl {

namespace {

namespace fs = std::filesystem;

// A fixed step, so game time does not depend on how fast the machine runs.
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kProgressEvery = 50;
// At the fixed step, 600 frames are 10 seconds of game time.
constexpr int kReloadFrameLimit = 600;

// A save folder of its own, removed when the run ends however it ends.
class SoakFolder {
  public:
    bool Make(std::string& error) {
        std::string pattern = (fs::temp_directory_path() / "hordeline-soak-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a temporary folder " + pattern + ": " + std::strerror(errno);
            return false;
        }
        // Set only once the folder exists, so the destructor has nothing to delete after a failed
        // Make.
        path_ = pattern;
        return true;
    }
    ~SoakFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Counts the driver's level lines as they come instead of keeping a thousand of them.
class OutcomeCounter : public std::streambuf {
  public:
    int won = 0, lost = 0, timedOut = 0;

  protected:
    // No buffer is ever set, so each character written to the stream ends up here. A line is
    // parsed when its newline arrives; lines that are not level results are ignored, and text
    // without a closing newline is not counted.
    int overflow(int c) override {
        // A call with eof carries no character; a value other than eof reports success.
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        if (c != '\n') {
            line_.push_back(static_cast<char>(c));
            return c;
        }
        int level = 0;
        if (const auto r = ParseLevelLine(line_, level)) {
            if (r->outcome == SimRunResult::Outcome::Won)
                ++won;
            else if (r->outcome == SimRunResult::Outcome::Lost)
                ++lost;
            else
                ++timedOut;
        }
        line_.clear();
        return c;
    }

  private:
    std::string line_;
};

// CPU time of the calling thread, not wall time: waiting and other processes do not add to a
// frame's cost, and neither does work done on other threads.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Entries of the level's pools, and how many of them name an object that is gone.
void CountPools(size_t& entries, size_t& dead) {
    // Cleared first, so both are 0 when there is no pool controller.
    entries = dead = 0;
    const PoolController* pools = PoolController::instance.get();
    if (!pools) return;
    auto count = [&](const std::vector<ObjectRef<GameObject>>& list) {
        entries += list.size();
        for (const ObjectRef<GameObject>& ref : list)
            if (!ref.get()) ++dead;
    };
    // The first three pools hold several lists each, the character pool is a single one.
    for (const auto& list : pools->bulletPool) count(list);
    for (const auto& list : pools->bulletExplosionPool) count(list);
    for (const auto& list : pools->zombiePool) count(list);
    count(pools->characterPool);
}

}  // namespace

// The options keep references to the fields of `r`, so it must outlive the parsing, and the
// defaults are whatever it holds on entry.
CLI::App* AddSoakCommand(CLI::App& app, SoakRequest& r) {
    CLI::App* soak = app.add_subcommand(
        "soak",
        "Play N levels in one headless session with the autoplay driver from a temporary save "
        "folder, then check that memory, live objects, pools and frame cost stayed steady");
    soak->add_option("--levels", r.levels, "Levels to play (default 300)")
        ->type_name("N")
        ->check(WholeNumber(1, kSoakMaxLevels));
    soak->add_option("--seed", r.seed, "Seed of the session (default 1)")
        ->type_name("S")
        ->check(UnsignedWholeNumber());
    soak->add_option("--csv", r.csv, "Also write the figures of every level to FILE")
        ->type_name("FILE");
    return soak;
}

int RunSoak(const SoakRequest& r, std::ostream& out, std::ostream& err) {
    TypeRegistry& registry = TypeRegistry::Get();
    RegisterPlatformTypes(registry);
    RegisterGameTypes(registry);

    DataErrors errors;
    std::unique_ptr<StringTable> strings = LoadStrings("", errors);
    ScopedStringTable installStrings(strings.get());
    std::unique_ptr<SceneDocument> doc = SceneDocument::Read(FindDataFile(r.scene), errors);
    TemplateLibrary templates;
    // Tried only when everything before it loaded, so that one bad file does not cause a string of
    // follow-up errors. Its own errors are caught by the check below.
    if (doc && strings && errors.empty()) templates.Load(doc->TemplateFiles(), errors);
    if (!doc || !errors.empty()) {
        for (const auto& e : errors) err << e.ToString() << '\n';
        return 2;
    }

    // Opened first, so that a bad path is said before a long run rather than after it.
    std::ofstream csv;
    if (!r.csv.empty()) {
        csv.open(r.csv);
        if (!csv) {
            err << "soak: cannot write " << r.csv << ": " << std::strerror(errno) << '\n';
            return 2;
        }
    }

    // Declared before the store, so it is destroyed after it: the store is closed by the time its
    // folder is deleted.
    SoakFolder folder;
    std::string error, notice;
    if (!folder.Make(error)) {
        err << "soak: " << error << '\n';
        return 2;
    }
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(folder.path().string(), notice, error);
    if (!store) {
        err << "soak: " << error << '\n';
        return 2;
    }
    ScopedSaveStore install(store.get());

    ServiceOptions serviceOptions;
    serviceOptions.saveDir = folder.path().string();
    serviceOptions.adsOutcome = "finish";
    serviceOptions.servicesFile = FindDataFile("data/services.json");
    serviceOptions.audioFolder = FindDataFile("data/audio");
    serviceOptions.headless = true;
    std::unique_ptr<ServiceHost> services = StartServices(serviceOptions, error);
    if (!services) {
        err << "soak: " << error << '\n';
        return 2;
    }

    // Seed and clock are set before the first load, so random draws made while loading already
    // come from the seeded sequence.
    Random::InitState(r.seed);
    Time::Reset();
    SceneSnapshot snapshot(*doc, templates);
    Scene scene;
    Scene::SetCurrent(&scene);
    services->Attach(scene);
    // This first load is called directly, before the reloader exists, so it adds no sample. The
    // first record closes at the reload after the first level.
    if (!snapshot.Load(scene, errors)) {
        for (const auto& e : errors) err << e.ToString() << '\n';
        return 2;
    }

    std::vector<SoakLevel> levels;
    levels.reserve(static_cast<size_t>(r.levels) + 1);  // no growth of our own mid-run
    SoakLevel current;
    bool reloadFailed = false;
    const auto wallStart = std::chrono::steady_clock::now();
    // The level's figures close as the scene reloads: its objects are gone, the next scene is
    // loaded and not yet played, so every sample sees the same scene.
    scene.SetReloader([&](Scene& s) {
        DataErrors reloadErrors;
        if (!snapshot.Load(s, reloadErrors)) {
            for (const auto& e : reloadErrors) err << e.ToString() << '\n';
            // The flag outlives the callback. The quit request asks the scene to stop, and RunSoak
            // returns 2 once the driver is back.
            reloadFailed = true;
            s.RequestQuit();
            return;
        }
        // These four figures describe the freshly loaded scene, while the frame time and pool
        // figures already in `current` cover the level just played.
        current.residentBytes = ResidentBytes();
        current.heapBytes = HeapBytesInUse();
        current.sceneObjects = s.objectCount();
        current.liveObjects = Object::LiveCount();
        levels.push_back(current);
        // Starts the next level from zero; without this, frame sums and pool peaks would carry
        // over.
        current = SoakLevel{};
        const int done = static_cast<int>(levels.size());
        // With 120 levels this reports at 50, 100 and 120. It goes to `err`, so `out` holds just
        // the summary and the checks.
        if (done % kProgressEvery == 0 || done == r.levels) {
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            char line[160];
            std::snprintf(line, sizeof line,
                          "soak: %d/%d levels, %.1f s, %.1f MiB resident, %.1f MiB heap, %zu "
                          "objects",
                          done, r.levels, wall,
                          static_cast<double>(levels.back().residentBytes) / 1048576.0,
                          static_cast<double>(levels.back().heapBytes) / 1048576.0,
                          levels.back().liveObjects);
            err << line << '\n' << std::flush;
        }
    });

    auto stepFrame = [&] {
        // Only the step itself is timed; walking the pools afterwards is our own work and must not
        // count as frame cost.
        const double before = ThreadSeconds();
        scene.Step(kFrameTime);
        current.frameSeconds += ThreadSeconds() - before;
        ++current.frames;
        // Overwritten every frame while a game manager exists, so the record closes with the last
        // template seen.
        if (GameManager* gm = GameManager::Instance) current.levelTemplate = gm->tmpActiveLevel;
        size_t entries = 0, dead = 0;
        CountPools(entries, dead);
        // Both figures are the highest seen in a single frame, not sums: frames with 80, 120 and
        // 90 entries give 120.
        current.poolPeak = std::max(current.poolPeak, entries);
        current.deadPoolEntries = std::max(current.deadPoolEntries, dead);
    };

    OutcomeCounter outcomes;
    std::ostream driverOut(&outcomes);
    // No upgrades: a stronger crowd would be a bigger workload, and the run is to show what a
    // long session does to the same one.
    RunAutoplay(scene, r.levels, stepFrame, driverOut, err, false);
    // The driver stops before the last reload; take it here so the last level is measured at
    // the same point as the others.
    if (!reloadFailed && static_cast<int>(levels.size()) < r.levels && !scene.quitRequested()) {
        // The wait ends when the reloader has added a sample, when the load fails, or at the frame
        // limit. Frames stepped here still count towards the last level.
        const size_t before = levels.size();
        scene.RequestReload();
        for (int i = 0; i < kReloadFrameLimit && levels.size() == before && !reloadFailed; ++i)
            stepFrame();
    }
    if (reloadFailed) return 2;

    // Counted from after the first load, so set-up time is left out of the seconds per level.
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    char summary[200];
    std::snprintf(summary, sizeof summary,
                  "soak: %zu levels in %.1f s (%.2f s a level): %d won, %d lost, %d timed out",
                  levels.size(), wall, levels.empty() ? 0.0 : wall / levels.size(), outcomes.won,
                  outcomes.lost, outcomes.timedOut);
    out << summary << '\n';
    // Written before the checks, so the figures are there to study when a check fails.
    if (csv.is_open()) {
        WriteSoakCsv(levels, csv);
        // Output may sit in the stream's buffer, so a full disk may show up only at the flush.
        if (!csv.flush()) {
            err << "soak: cannot write " << r.csv << ": " << std::strerror(errno) << '\n';
            return 2;
        }
    }
    return PrintSoakChecks(CheckSoak(r.levels, levels), out) ? 0 : 1;
}

}  // namespace hl
