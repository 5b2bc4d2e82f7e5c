#pragma once
// The game's textures, drawn by code: "ground" (the track's paving). RGBA8, rows bottom first,
// sizes powers of two so that they repeat with textureScale.
#include <cstdint>
#include <string_view>
#include <vector>

namespace hl {

struct TextureImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // > 0: laid on the ground in world space, one repeat every so many metres, so that the
    // paving keeps its size however a ground piece is scaled.
    float worldMetres = 0;
};

// False when no texture has that name.
bool MakeTexture(std::string_view name, TextureImage& out);

}  // namespace hl
