#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "SimCommand.h"
#include "SoakCommand.h"
#include "platform/store/StoreTool.h"

namespace hl {

// Everything the command line can ask for; defaults are the plain `hordeline` run.
struct Options {
    bool headless = false;
    std::optional<int64_t> frames;  // [Limit: >= 0]
    std::optional<double> seconds;  // game seconds, run as round(seconds * 60) frames
    int levels = 3;                 // levels the autoplay driver plays (headless, no script)
    bool tally = false;             // the driver also prints each level's traps and set-pieces
    bool levelsGiven = false;       // --levels was given: in the window, autoplay plays them first
    uint64_t seed = 1;
    std::string saveDir;  // empty: SqliteStore::DefaultFolder()
    std::string scene = "data/scenes/game.json";
    std::vector<std::string> sets;  // Object.Component.field=value, applied before load
    std::string script;             // a scenario file; empty: none
    std::string dumpState;          // where to write the state dump at the end; empty: none
    std::string ads = "finish";     // how ads end: finish, skip, fail or none
    std::string events;             // the events log; empty: events.jsonl in the save folder
    std::string remoteConfig;       // remote values; empty: remote_config.json in the save folder
    std::string storeTrace;         // where each save-store write is reported; empty: nowhere
    std::string lang;               // language of the player's texts; empty: the locale's

    // The window (every run without --headless): its size in pixels, or the whole screen.
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    std::string screenshot;  // a PNG of the run's last frame; empty: none

    // `hordeline validate`: check the data under this folder instead of playing.
    bool validateCommand = false;
    std::string validateData;

    // `hordeline store ...`: the request to run instead of the game.
    bool storeCommand = false;
    StoreToolRequest store;

    // `hordeline sim ...`: the balance simulator instead of the game.
    bool simCommand = false;
    SimRequest sim;

    // `hordeline soak ...`: a long headless session that checks the game stays steady.
    bool soakCommand = false;
    SoakRequest soak;
};

// Parses the command line. Returns nothing when the program should go on, else its exit status:
// 0 after --help or --version (printed on `out`), 2 after a bad command line (message on `err`).
std::optional<int> ParseOptions(int argc, const char* const* argv, Options& options,
                                std::ostream& out, std::ostream& err);

}  // namespace hl
