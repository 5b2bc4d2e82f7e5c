#pragma once
// A PNG read back as 8-bit RGB, for tests that look at what the game drew.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hl::test {

struct PngImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    std::string error;  // why Load failed

    bool Load(const std::string& path);
    // The pixel's red, green and blue; (x, y) must be inside.
    const unsigned char* At(int x, int y) const;
    // 0xRRGGBB of the pixel.
    uint32_t Colour(int x, int y) const;
    // Whether the pixel is within `tolerance` of (r, g, b) in each channel.
    bool Near(int x, int y, int r, int g, int b, int tolerance = 6) const;
    // How many distinct colours the image holds.
    size_t Colours() const;
};

}  // namespace hl::test
