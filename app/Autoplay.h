#pragma once
// Plays the game scene's levels as a player would, for headless runs: presses start, steers the
// crowd towards the gate of the next group that leaves it largest, lets the level end and
// presses the collect button so that the scene reloads into the next level.
#include <functional>
#include <iosfwd>
#include <string>

namespace hl {

class Scene;

// A level that has not ended after this much game time counts as timed out.
inline constexpr double kAutoplayLevelLimit = 300;  // [s]

// Whether the scene is one the driver can play (it has a GameManager).
bool CanAutoplay(const Scene& scene);

// Plays `levels` levels in a row, one line per level on `out` ("level 3: won in 41.2 s, crowd
// 37, zombies killed 212"; "lost", "timed out"). `stepFrame` runs one frame. Stops early when
// the scene asks to quit. Before each level it buys the cheapest upgrades it can pay for, unless
// `buyUpgrades` is false. With `tally`, each level line is followed by the level's trap and
// set-piece figures (LevelTally.h). Returns the number of levels played.
int RunAutoplay(Scene& scene, int levels, const std::function<void()>& stepFrame, std::ostream& out,
                std::ostream& err, bool buyUpgrades = true, bool tally = false);

// What a gate named "Multiply_n", "Divide_n" or "Add_n" makes of a crowd of `count`; -1 for any
// other name (and for a "Divide_0").
float GateResult(const std::string& name, int count);

}  // namespace hl
