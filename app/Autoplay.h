#pragma once
// Plays the game scene's levels as a player would, for headless runs: presses start, steers the
// crowd towards the gate of the next group that leaves it largest, lets the level end and
// presses the collect button so that the scene reloads into the next level.
#include <functional>
#include <iosfwd>

namespace hl {

class Scene;

// A level that has not ended after this much game time counts as timed out.
inline constexpr double kAutoplayLevelLimit = 300;  // [s]

// Whether the scene is one the driver can play (it has a GameManager).
bool CanAutoplay(const Scene& scene);

// Plays `levels` levels in a row, one line per level on `out` ("level 3: won in 41.2 s, crowd
// 37, zombies killed 212"; "lost", "timed out"). `stepFrame` runs one frame. Stops early when
// the scene asks to quit. Before each level it buys the cheapest upgrades it can pay for, unless
// `buyUpgrades` is false. Returns the number of levels played.
int RunAutoplay(Scene& scene, int levels, const std::function<void()>& stepFrame, std::ostream& out,
                std::ostream& err, bool buyUpgrades = true);

}  // namespace hl
