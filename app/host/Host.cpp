#include "Host.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>

#include "Autoplay.h"
#include "DataPath.h"
#include "Frame.h"
#include "Language.h"
#include "SaveSession.h"
#include "Scenario.h"
#include "StateDumpFile.h"
#include "WindowHost.h"
#include "game/GameTypes.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/data/SceneDocument.h"
#include "platform/data/SceneSnapshot.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/services/EventsLog.h"
#include "platform/services/ServiceHost.h"
#include "platform/services/Worker.h"
#include "platform/store/SaveStore.h"

namespace hl {

namespace {

constexpr int64_t kDefaultFrameCap = 36000;  // ten minutes at 60 frames a second

void PrintErrors(const DataErrors& errors, std::ostream& err) {
    for (const auto& e : errors) err << e.ToString() << '\n';
}

// The --store-trace file, open for the whole run.
struct TraceFile {
    int fd = -1;
    TraceFile() = default;
    ~TraceFile() {
        if (fd >= 0) close(fd);
    }
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;
};

// Whether a window can be shown: a display server to talk to, or a video driver chosen on
// purpose (SDL_VIDEODRIVER). Without either, SDL would still open an invisible window and the
// game would wait for a player who cannot see it.
bool CanShowWindow() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// Files the run writes must go into folders that are there: true when `file` is asked for and
// its folder exists; a missing folder is an error naming it.
bool RequireFolderOf(const char* option, const std::string& file, DataErrors& errors) {
    if (file.empty()) return false;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(file, ec).parent_path();
    if (std::filesystem::is_directory(folder, ec)) return true;
    errors.push_back({option, file, "no folder " + folder.string()});
    return false;
}

// What the run reads before anything runs: every error is found and printed at once.
struct RunInputs {
    std::unique_ptr<StringTable> strings;
    std::unique_ptr<SceneDocument> doc;
    std::unique_ptr<Scenario> scenario;
    TemplateLibrary templates;
    TraceFile trace;
};

// The texts first (installed at once, as the scene's files name theirs by key); then the scene
// with --set applied, the scenario, the folders of the files the run will write, and the
// scene's templates.
bool ReadInputs(const Options& options, RunInputs& in, std::ostream& err) {
    DataErrors errors;
    in.strings = LoadStrings(options.lang, errors);
    StringTable::Install(in.strings.get());
    in.doc = SceneDocument::Read(FindDataFile(options.scene), errors);
    if (in.doc)
        for (const auto& assignment : options.sets) in.doc->ApplyOverride(assignment, errors);
    if (!options.script.empty()) in.scenario = Scenario::Read(options.script, errors);
    // A long run must not end in finding that its dump cannot be written.
    RequireFolderOf("--dump-state", options.dumpState, errors);
    RequireFolderOf("--events", options.events, errors);
    if (RequireFolderOf("--store-trace", options.storeTrace, errors)) {
        // Appended to, so a pipe or a file shared by several runs gets every line.
        in.trace.fd =
            open(options.storeTrace.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (in.trace.fd < 0) {
            errors.push_back({"--store-trace", options.storeTrace,
                              std::string("cannot open for writing: ") + std::strerror(errno)});
        }
    }
    if (in.doc && in.strings && errors.empty()) in.templates.Load(in.doc->TemplateFiles(), errors);
    if (!errors.empty() || !in.doc) {
        PrintErrors(errors, err);
        return false;
    }
    return true;
}

// The events log, the remote values, the ads, the audio: null after printing why.
std::unique_ptr<ServiceHost> StartRunServices(const Options& options, const std::string& saveDir,
                                              std::ostream& err) {
    ServiceOptions serviceOptions;
    serviceOptions.saveDir = saveDir;
    serviceOptions.eventsFile = options.events;
    serviceOptions.remoteConfigFile = options.remoteConfig;
    serviceOptions.adsOutcome = options.ads;
    serviceOptions.servicesFile = FindDataFile("data/services.json");
    serviceOptions.audioFolder = FindDataFile("data/audio");
    // A screenshot run is automation even in a window: ads end by --ads, no sound.
    serviceOptions.headless = options.headless || !options.screenshot.empty();
    std::string error;
    std::unique_ptr<ServiceHost> services = StartServices(serviceOptions, error);
    if (!services) err << error << '\n';
    return services;
}

// How a run ended: its status so far and the summary line's ending.
struct RunEnd {
    int status = kExitOk;
    const char* ending = "";
    bool autoplayed = false;  // the driver printed its own summary
};

// The run itself, frame by frame through `frame`: a scenario, the player in the window, the
// autoplay driver, or a number of frames.
RunEnd RunTheGame(const Options& options, Scene& scene, const TemplateLibrary& templates,
                  Scenario* scenario, WindowHost* window, const std::function<void()>& frame,
                  const int64_t& frames, std::ostream& out, std::ostream& err) {
    RunEnd end;
    if (scenario) {
        ScenarioContext context{scene, templates, frame, [&] { return scene.quitRequested(); },
                                [&out](const std::string& line) { out << line << '\n'; }};
        std::string failure;
        if (!scenario->Run(context, failure)) {
            err << failure << '\n';
            end.status = kExitScenarioFailed;
            end.ending = " (scenario failed)";
        } else {
            end.ending = " (scenario done)";
        }
    } else if (!options.headless && !options.frames && !options.seconds) {
        // The player's run: until the window's close or the pause panel's quit.
        window->Play(scene, frame, out, err, options.levelsGiven ? options.levels : 0);
        end.ending = " (the player quit)";
    } else if (options.headless && !options.frames && !options.seconds && CanAutoplay(scene)) {
        // The game scene with no run length: play its levels; the driver prints the summary.
        RunAutoplay(scene, options.levels, frame, out, err, true, options.tally);
        end.autoplayed = true;
    } else {
        int64_t limit = kDefaultFrameCap;
        if (options.frames)
            limit = *options.frames;
        else if (options.seconds)
            limit = std::llround(*options.seconds * 60.0);
        while (frames < limit && !scene.quitRequested()) frame();
        if (scene.quitRequested())
            end.ending = " (the scene quit)";
        else if (!options.frames && !options.seconds)
            end.ending = " (frame cap reached)";
    }
    return end;
}

// --screenshot and --dump-state, written after a failed scenario too: the state at the failure
// is what one wants to see.
void WriteRunFiles(const Options& options, Scene& scene, WindowHost* window, RunEnd& end,
                   std::ostream& err) {
    std::string error;
    if (window && !options.screenshot.empty() &&
        !window->Screenshot(scene, options.screenshot, error)) {
        err << error << '\n';
        if (end.status == kExitOk) end.status = kExitBadInput;
    }
    if (!options.dumpState.empty() && !WriteStateDump(scene, options.dumpState, error)) {
        err << error << '\n';
        if (end.status == kExitOk) end.status = kExitBadInput;
    }
}

// Everything from the services to the run's end, with the store installed. `played` turns true
// once the scene has loaded: before that, nothing has run and the run is refused (status 2).
int Play(const Options& options, RunInputs& in, const std::string& saveDir, std::ostream& out,
         std::ostream& err, bool& played) {
    std::unique_ptr<ServiceHost> services = StartRunServices(options, saveDir, err);
    if (!services) return kExitBadInput;

    // Chance and time start from the same state every run.
    Random::InitState(options.seed);
    Time::Reset();

    // The window (or, for a headless screenshot, its hidden stand-in) before the scene loads:
    // no display or GL context is bad input, reported before anything runs.
    std::unique_ptr<WindowHost> window;
    if (!options.headless || !options.screenshot.empty()) {
        std::string windowError;
        window = WindowHost::Open(options, windowError);
        if (!window) {
            err << windowError << '\n';
            return kExitBadInput;
        }
    }

    // Each load after the first copies what the first built.
    SceneSnapshot snapshot(*in.doc, in.templates);
    Scene scene;
    Scene::SetCurrent(&scene);
    services->Attach(scene);
    DataErrors errors;
    if (!snapshot.Load(scene, errors)) {
        PrintErrors(errors, err);
        return kExitBadInput;
    }
    played = true;
    // A new level reloads the scene: the objects go, static values and the store stay.
    bool reloadFailed = false;
    scene.SetReloader([&](Scene& s) {
        DataErrors reloadErrors;
        if (!snapshot.Load(s, reloadErrors)) {
            PrintErrors(reloadErrors, err);
            reloadFailed = true;
            s.RequestQuit();
        }
    });

    int64_t frames = 0;
    auto frame = [&] {
        RunFrame(scene, window.get());
        ++frames;
    };
    RunEnd end = RunTheGame(options, scene, in.templates, in.scenario.get(), window.get(), frame,
                            frames, out, err);
    if (reloadFailed) end.status = kExitBadInput;
    WriteRunFiles(options, scene, window.get(), end, err);

    if (!end.autoplayed) {
        char summary[160];
        std::snprintf(summary, sizeof summary, "%s: %lld frames, %.3f s game time, %zu objects%s",
                      options.headless ? "headless" : "window", static_cast<long long>(frames),
                      Time::timeD, scene.objectCount(), end.ending);
        out << summary << '\n';
    }
    // The worker's last jobs write events too. A log that lost lines is a lost record of the
    // run, whatever else happened (the line that says so is on stderr already).
    services->worker().RunPending();
    if (services->events().WriteFailed()) end.status = kExitUnsaved;
    return end.status;
}

}  // namespace

// The host's story: find a way to show the game, read and check everything, lock the save
// folder and open its store, play, then save and say whether the progress is safe.
int RunHost(const Options& requested, std::ostream& out, std::ostream& err) {
    Options options = requested;
    if (!options.headless && options.screenshot.empty() && !CanShowWindow()) {
        err << "hordeline: no display; playing headless (the autoplay driver plays "
            << options.levels << (options.levels == 1 ? " level" : " levels") << ")\n";
        options.headless = true;
    }

    TypeRegistry& registry = TypeRegistry::Get();
    RegisterPlatformTypes(registry);
    RegisterGameTypes(registry);

    RunInputs in;
    // The texts stay installed for the whole run, and go before what holds them.
    ScopedStringTable installStrings(nullptr);
    if (!ReadInputs(options, in, err)) return kExitBadInput;

    const std::string saveDir =
        options.saveDir.empty() ? SqliteStore::DefaultFolder() : options.saveDir;
    std::unique_ptr<SaveSession> save = SaveSession::Open(saveDir, in.trace.fd, err);
    if (!save) return kExitBadInput;
    bool played = false;
    int status = kExitOk;
    {
        // Uninstalled and saved (the unsaved values tried once more) before the check below.
        ScopedSaveStore install(&save->store());
        status = Play(options, in, saveDir, out, err, played);
    }
    if (!played) {
        save->Discard();
        return status;
    }
    if (!save->Finish(err)) status = kExitUnsaved;
    return status;
}

}  // namespace hl
