#pragma once
// The game's procedural meshes by name ("Cube", "Character", "Pistol", "Gate"...). Built once,
// on first use, and kept for the program's life: the pointers stay valid.
#include <string_view>
#include <vector>

#include "platform/render/art/MeshData.h"

namespace hl {

class MeshLibrary {
  public:
    // The mesh of that name, or null when there is none.
    static const MeshData* Find(std::string_view name);
    // Every name Find knows, sorted.
    static std::vector<std::string_view> Names();
};

}  // namespace hl
