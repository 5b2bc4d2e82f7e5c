/*
 * Fills an image with a pattern computed from pixel coordinates alone, so each run gives the same
 * picture. MakeTexture picks the painter by name and leaves the output untouched when it knows
 * none.
 */
#include "platform/render/gl/ProceduralTexture.h"

#include <algorithm>
#include <cmath>

namespace hl {

namespace {

// Unsigned arithmetic wraps by definition, so the same pair gives the same value on any platform.
uint32_t Hash(uint32_t x, uint32_t y) {
    uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Light paving slabs with dark grout and a little grain: white-ish so the material colour
// shows through.
void Ground(TextureImage& img) {
    img.width = img.height = 256;
    img.worldMetres = 6;
    img.rgba.resize(256 * 256 * 4);
    constexpr int kSlab = 64;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const int sx = x % kSlab, sy = y % kSlab;
            // Distance in texels to the nearest side of the slab, 0 at the border. The 64-texel
            // slabs fit 4 times into 256, so the image repeats without a cut slab.
            const int edge = std::min({sx, sy, kSlab - 1 - sx, kSlab - 1 - sy});
            const uint32_t slab =
                Hash(static_cast<uint32_t>(x / kSlab), static_cast<uint32_t>(y / kSlab));
            // Each slab gets one tone from 0.90 to just under 0.98; the grain then shifts single
            // texels by up to 0.02.
            float v = 0.90f + 0.08f * static_cast<float>(slab % 100) / 100.0f;
            v += 0.04f * (static_cast<float>(
                              Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) % 100) /
                              100.0f -
                          0.5f);
            if (edge < 2)
                v *= 0.62f;
            else if (edge < 4)
                v *= 0.85f;
            const auto c = static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f);
            uint8_t* p = &img.rgba[static_cast<size_t>((y * 256 + x) * 4)];
            p[0] = c;
            p[1] = c;
            p[2] = c;
            p[3] = 255;
        }
    }
}

}  // namespace

bool MakeTexture(std::string_view name, TextureImage& out) {
    if (name == "ground") {
        Ground(out);
        return true;
    }
    return false;
}

}  // namespace hl
