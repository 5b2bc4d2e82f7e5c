#pragma once
// Plays the game scene's levels as a player would, headless and for the window's autoplay key:
// presses start, steers the crowd towards the gate of the next group that leaves it largest,
// lets the level end and presses the collect button so that the scene reloads into the next
// level.
#include <array>
#include <functional>
#include <iosfwd>

namespace hl {

class Scene;

// A level that has not ended after this much game time counts as timed out.
inline constexpr double kAutoplayLevelLimit = 300;  // [s]

// Whether the scene is one the driver can play (it has a GameManager).
bool CanAutoplay(const Scene& scene);

struct AutoplayOptions {
    // Before each level, the cheapest upgrades it can pay for.
    bool buyUpgrades = true;
    // For a player who watches (the window): takes over wherever the game is (the main panel,
    // the shop or settings, a level in play, a level that has ended), says on `out` what it does
    // between levels, and collects after the last level too, so that the game goes on from the
    // next level's main panel. Otherwise each level starts from the main panel and the last
    // level's collect press banks the gold but the run stops before the reload.
    bool takeOver = false;
    // After each level's line, a line of what its traps caught and its set-pieces released
    // (LevelTally.h), for the balance sim.
    bool levelTally = false;
};

// What the driver's levels came to.
struct AutoplayTally {
    int played = 0;  // levels it played to their end or gave up on
    int won = 0;
    int lost = 0;
    std::array<int, 3> upgradesBought{};  // manpower, income, boss
    long long goldSpent = 0;              // a long session's sums outgrow int
};

// Plays up to `levels` levels in a row, one line per level on `out` ("level 3: won in 41.2 s,
// crowd 37, zombies killed 212"; "lost", "timed out"). `stepFrame` runs one frame. Stops early
// when the scene asks to quit, and waits while the game is paused. `tally` grows as it goes, so
// a run cut short from inside `stepFrame` still tells what it did.
void PlayLevels(Scene& scene, int levels, const std::function<void()>& stepFrame, std::ostream& out,
                std::ostream& err, const AutoplayOptions& options, AutoplayTally& tally);

// Headless: PlayLevels from the main panel, then the speed against real time ("headless: 3
// levels in 2.1 s, 140x real time") and what the gold did. Returns the number of levels played.
int RunAutoplay(Scene& scene, int levels, const std::function<void()>& stepFrame, std::ostream& out,
                std::ostream& err, bool buyUpgrades = true, bool levelTally = false);

}  // namespace hl
