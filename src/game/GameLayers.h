#pragma once
// The game's physics layers. Scenes and templates name them ("layer": "Trigger") and the scene's
// PhysicsSettings says which pairs never meet; the numbers are part of the data and stay put.
#include <string_view>

namespace hl {

struct GameLayer {
    int number;
    std::string_view name;
};

// Members sit on layer 7 so that set-pieces triggered by "layer 7" react to the crowd.
inline constexpr GameLayer kGameLayers[] = {
    {6, "Ground"}, {7, "Character"}, {8, "Enemy"}, {9, "Bullet"}, {10, "Obstacle"}, {11, "Trigger"},
};

// Names the layers in LayerMask; RegisterGameTypes calls it.
void RegisterGameLayers();

}  // namespace hl
