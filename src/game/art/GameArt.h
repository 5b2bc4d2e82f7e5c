#pragma once
// The game's procedural art: its meshes in the engine's library, its posed bodies and its
// pictures.

namespace hl {

// Registers the game's mesh sources with MeshLibrary, its bodies' posers and its pictures;
// RegisterGameTypes calls it. Meshes are built on first use, so a headless run pays nothing for
// them.
void RegisterGameArt();

}  // namespace hl
