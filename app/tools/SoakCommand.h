#pragma once
// `hordeline soak`: a long session in one process. The autoplay driver plays level after level
// from a fresh temporary save folder, the scene reloading between levels as in the game, and the
// run ends by checking that memory, live objects, pools and frame cost stayed steady.
#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace hl {

struct SoakRequest {
    int levels = 300;  // [Limit: 1..kSoakMaxLevels]
    uint64_t seed = 1;
    std::string csv;  // a row of figures per level is written here when set
    std::string scene = "data/scenes/game.json";
};

inline constexpr int kSoakMaxLevels = 100000;

// Adds `soak [--levels N] [--seed S] [--csv FILE]`; a bad value is a command-line error (status 2).
CLI::App* AddSoakCommand(CLI::App& app, SoakRequest& request);

// Runs the soak: a progress line every 50 levels on `err`, the figures and checks on `out`.
// Exit status 0 when every check holds, 1 when one fails (named on `out`), 2 on bad data or
// when no save folder can be made.
int RunSoak(const SoakRequest& request, std::ostream& out, std::ostream& err);

}  // namespace hl
