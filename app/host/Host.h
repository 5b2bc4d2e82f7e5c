#pragma once
#include <iosfwd>

#include "Options.h"

namespace hl {

// Exit statuses of a game run.
enum ExitStatus : int {
    kExitOk = 0,
    kExitBadInput = 2,        // command line, data files or an unusable save folder
    kExitScenarioFailed = 3,  // a scenario step failed or named something unknown
    // Values the game wrote could not be saved, or the events log could not be written:
    // whatever else happened.
    kExitUnsaved = 4,
};

// Runs the game, in a window unless --headless (WindowHost.h: there the player's run lasts
// until the window closes, and --screenshot writes the last frame). Without a window: reads and
// checks the scene (with --set applied), its templates and the scenario before anything runs,
// installs the save store, loads the scene and steps fixed 1/60 s frames as fast as it can. The run
// ends after --frames or --seconds, at the end of the scenario, when the scene asks to quit, or
// else after 36000 frames (ten minutes of game time at 60 frames a second). Headless on a game
// scene with neither, the autoplay driver plays --levels levels instead (Autoplay.h). A one-line
// summary goes to `out`, messages to `err`. The save folder is locked for the whole run (a second
// game on it is refused), and a run refused before it played leaves a fresh save folder as it found
// it.
int RunHost(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace hl
