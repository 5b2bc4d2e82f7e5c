#pragma once
// Procedural meshes by name. The engine's plain shapes ("Cube", "Sphere"...) are always there;
// the game registers the sources of its own at start-up. Built once, on first use, and kept for
// the program's life: the pointers stay valid.
#include <string_view>
#include <vector>

#include "platform/render/art/MeshBuilder.h"

namespace hl {

class MeshLibrary {
  public:
    // Adds its meshes to the set by name; may read the meshes it added itself.
    using Source = void (*)(MeshSet& set);

    // Adds the meshes of `source`, built after those of the sources registered before it (a
    // mesh of a name already built replaces it). Registering a source again does nothing. At
    // start-up, before anything is drawn.
    static void Register(Source source);
    // The mesh of that name, or null when there is none.
    static const MeshData* Find(std::string_view name);
    // Every name Find knows, sorted.
    static std::vector<std::string_view> Names();
};

}  // namespace hl
