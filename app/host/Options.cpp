/*
 * Turns the command line into an Options value with CLI11. Each option is bound to a field of the
 * caller's struct, so parsing writes the values straight into it and an option not given leaves
 * its default. Conflicts between the run options are declared to the parser. Whether a subcommand
 * stands alone is checked by hand after parsing, and only then is its flag set, which tells the
 * caller what to run instead of the game.
 */
#include "Options.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "CliChecks.h"
#include "SimCommand.h"
#include "StoreCommand.h"
#include "WindowSize.h"

namespace hl {

namespace {
// Runs longer than this are surely a typo; round(seconds * 60) then fits the frame counter.
constexpr int64_t kMaxFrames = 1000000000000000;
// At this limit the run is 6e13 frames, well below kMaxFrames and exact in a double.
constexpr double kMaxSeconds = 1e12;
}  // namespace

// The parser keeps references into `o` and fills it as it goes, so after a returned status the
// struct can be partly filled and should not be used for a run.
std::optional<int> ParseOptions(int argc, const char* const* argv, Options& o, std::ostream& out,
                                std::ostream& err) {
    CLI::App app("Hordeline, a 3D arcade game", "hordeline");
    app.footer(
        "In the window: drag to steer, P hands the crowd to the autoplay driver and back, "
        "Escape pauses.\nExit status: 0 done, 2 bad command line or data or the save folder in "
        "use by another game, 3 a scenario step failed, 4 progress or the events log could not "
        "be written.");
    // The macro is joined to the literal before it at compile time, so it has to expand to a
    // string literal itself.
    app.set_version_flag("--version", "hordeline " HORDELINE_VERSION);

    app.add_flag("--headless", o.headless, "Run without a window");
    // One argument fills two fields, hence a function instead of a bound variable. ValidationError
    // is a kind of ParseError, so throwing it here ends in the catch below like a failed check,
    // with exit status 2.
    app.add_option_function<std::string>(
           "--window",
           [&o](const std::string& size) {
               if (!ParseWindowSize(size, o.windowWidth, o.windowHeight))
                   throw CLI::ValidationError("--window",
                                              "expected WIDTHxHEIGHT in pixels, each 64 to "
                                              "8192, like 540x960; got '" +
                                                  size + "'");
           },
           "Window size in pixels (default 540x960)")
        ->type_name("WxH");
    app.add_flag("--fullscreen", o.fullscreen, "Play on the whole screen");
    app.add_option("--screenshot", o.screenshot,
                   "Write a PNG of the last frame to FILE (headless too: the frames are drawn "
                   "without showing a window)")
        ->type_name("FILE");
    // The field is an optional: `--frames 0` holds 0, while leaving the option out holds nothing.
    // The pointer is kept for the exclusions below.
    CLI::Option* frames = app.add_option("--frames", o.frames, "Run N frames of 1/60 s, then stop")
                              ->type_name("N")
                              ->check(WholeNumber(0, kMaxFrames));
    CLI::Option* seconds = app.add_option("--seconds", o.seconds,
                                          "Run S seconds of game time (S*60 frames), then stop")
                               ->type_name("S")
                               ->check(FiniteNumber(0, kMaxSeconds));
    CLI::Option* levels =
        app.add_option("--levels", o.levels,
                       "Headless without a script or run length: autoplay N levels (default 3); "
                       "in the window the driver plays them, then hands over")
            ->type_name("N")
            ->check(WholeNumber(1, 1000000));
    CLI::Option* tally =
        app.add_flag("--tally", o.tally,
                     "Headless autoplay: after each level's line, a line of what its traps "
                     "caught and its set-pieces released (for the balance sim)");
    app.add_option("--seed", o.seed, "Seed of the random engine (default 1)")
        ->type_name("N")
        ->check(UnsignedWholeNumber());
    CLI::Option* saveDir =
        app.add_option("--save-dir", o.saveDir,
                       "Folder of the save store (default: $XDG_DATA_HOME/hordeline)")
            ->type_name("DIR");
    app.add_option("--scene", o.scene, "Scene file (default data/scenes/game.json)")
        ->type_name("FILE");
    // A vector option would otherwise also take the arguments that follow as further values. With
    // this each --set takes exactly one, so `--set A.B.c=1 --set A.B.d=2` gives two entries, in
    // that order.
    app.add_option("--set", o.sets, "Override a scene value before load (repeatable)")
        ->type_name("Object.Component.field=value")
        ->allow_extra_args(false);
    CLI::Option* script =
        app.add_option("--script", o.script, "Run a scenario file; the run ends with it")
            ->type_name("FILE");
    app.add_option("--dump-state", o.dumpState,
                   "Write every object's registered fields as JSON to FILE at the end")
        ->type_name("FILE");
    // The match is exact, so "Finish" is refused.
    app.add_option("--ads", o.ads, "How ads end: finish, skip, fail or none (none available)")
        ->type_name("OUTCOME")
        ->check(CLI::IsMember({"finish", "skip", "fail", "none"}));
    app.add_option("--events", o.events, "Events log (default: events.jsonl in the save folder)")
        ->type_name("FILE");
    app.add_option("--remote-config", o.remoteConfig,
                   "Remote values (default: remote_config.json in the save folder)")
        ->type_name("FILE");
    // Not checked against a list here: which languages exist is known only once the string table
    // is read, and LoadStrings refuses one it lacks.
    app.add_option("--lang", o.lang,
                   "Language of the game's texts, zh or en (default: the system locale's if "
                   "it is one of them, else zh)")
        ->type_name("LANG");
    app.add_option("--store-trace", o.storeTrace,
                   "Write a line per save-store write to FILE (for crash tests)")
        ->type_name("FILE")
        ->group("Testing");
    // An exclusion works in both directions, whichever option declares it. Together these lines
    // let at most one of --frames, --seconds and --script be given, and neither --levels nor
    // --tally with any of them. --levels and --tally may go together.
    frames->excludes(seconds);
    script->excludes(frames)->excludes(seconds);
    levels->excludes(frames)->excludes(seconds)->excludes(script);
    tally->excludes(frames)->excludes(seconds)->excludes(script);

    // The returned pointers are kept to ask after parsing which subcommand was used.
    CLI::App* store = AddStoreCommand(app, o.store);
    CLI::App* validate = app.add_subcommand(
        "validate", "Check every data file and level; exit 0, or 2 listing every error");
    validate->add_option("--data", o.validateData, "Data folder (default: the game's data)")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory);
    CLI::App* sim = AddSimCommand(app, o.sim);
    CLI::App* soak = AddSoakCommand(app, o.soak);

    try {
        app.parse(argc, argv);
        // The default of `levels` is 3, so the value alone cannot tell `--levels 3` from no option
        // at all; the count can.
        o.levelsGiven = levels->count() > 0;
    } catch (const CLI::ParseError& e) {
        // Prints help or the version on `out`, errors on `err`. The library has its own code for
        // each kind of error; all but 0 become 2, the status for a bad command line.
        const int status = app.exit(e, out, err);
        return status == 0 ? 0 : 2;
    }

    if (validate->parsed()) {
        // Like the store command, it runs alone.
        for (const CLI::Option* opt : app.get_options()) {
            // The list holds the main command's options only, so `validate --data DIR` passes
            // while `--seed 7 validate` is refused. The count is above 0 only for options given,
            // so defaults do not trip it.
            if (opt->count() > 0 && opt->get_name() != "--help" && opt->get_name() != "--version") {
                err << "validate: " << opt->get_name()
                    << " is a game option and cannot be combined with validate\n";
                return 2;
            }
        }
        o.validateCommand = true;
    }
    if (sim->parsed()) {
        // The sim sets up each run's save folder and seed itself.
        for (const CLI::Option* opt : app.get_options()) {
            if (opt->count() > 0 && opt->get_name() != "--help" && opt->get_name() != "--version") {
                err << "sim: " << opt->get_name()
                    << " is a game option and cannot be combined with sim\n";
                return 2;
            }
        }
        // Comes after the loop, so a stray game option is reported before a problem in the sim
        // request itself.
        if (std::string error; !CheckSimRequest(*sim, o.sim, error)) {
            err << error << '\n';
            return 2;
        }
        o.simCommand = true;
    }
    if (soak->parsed()) {
        // The soak makes its own save folder and scene.
        for (const CLI::Option* opt : app.get_options()) {
            if (opt->count() > 0 && opt->get_name() != "--help" && opt->get_name() != "--version") {
                err << "soak: " << opt->get_name()
                    << " is a game option and cannot be combined with soak\n";
                return 2;
            }
        }
        o.soakCommand = true;
    }
    if (store->parsed()) {
        // The store command runs alone; only the save folder may also come before it.
        for (const CLI::Option* opt : app.get_options()) {
            // The exempt option is recognised by its pointer, the one returned when --save-dir was
            // added.
            if (opt != saveDir && opt->count() > 0 && opt->get_name() != "--help" &&
                opt->get_name() != "--version") {
                err << "store: " << opt->get_name()
                    << " is a game option and cannot be combined with the store command\n";
                return 2;
            }
        }
        // A folder already in the store request wins; --save-dir only fills the gap. With neither,
        // it stays empty.
        if (o.store.folder.empty()) o.store.folder = o.saveDir;
        o.storeCommand = true;
    }
    // Reached by a plain game run and by an accepted subcommand alike; the command flags in `o`
    // tell them apart.
    return std::nullopt;
}

}  // namespace hl
