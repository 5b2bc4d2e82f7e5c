#pragma once
// The game's procedural art: its meshes in the engine's library and its posed bodies.

namespace hl {

// Registers the game's mesh sources with MeshLibrary and its bodies' posers; RegisterGameTypes
// calls it. Meshes are built on first use, so a headless run pays nothing for them.
void RegisterGameArt();

}  // namespace hl
