#pragma once
// The game's physics layers: "Ground" 6, "Character" 7, "Enemy" 8, "Bullet" 9, "Obstacle" 10,
// "Trigger" 11. Scenes and templates name them ("layer": "Trigger") and the scene's
// PhysicsSettings says which pairs never meet; the numbers are part of the data and stay put.

namespace hl {

// Names the layers in LayerMask; RegisterGameTypes calls it.
void RegisterGameLayers();

}  // namespace hl
