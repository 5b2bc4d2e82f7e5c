#pragma once
// Reads the bound framebuffer back and writes it as a PNG (stb_image_write).
#include <cstdint>
#include <string>
#include <vector>

namespace hl {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top first, as an image file has them
    // The pixel at (x, y) from the top-left, as 0xRRGGBB.
    uint32_t At(int x, int y) const;
};

// Needs a current GL context; reads the colour of width x height pixels from the bottom-left.
Pixels ReadFramebuffer(int width, int height);
// False with `error` naming the file when it cannot be written.
bool WritePng(const Pixels& pixels, const std::string& path, std::string& error);

}  // namespace hl
