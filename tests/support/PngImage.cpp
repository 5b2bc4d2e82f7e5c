/*
 * Decodes an image with stb_image into a packed RGB array and answers questions about its pixels.
 * Load must have succeeded before a pixel is read, as the readers index the array without checking
 * bounds. The library is compiled in here with static linkage, so its functions cannot clash with
 * another copy in the program.
 */
#include "support/PngImage.h"

#include <cstdlib>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace hl::test {

bool PngImage::Load(const std::string& path) {
    int channels = 0;
    // The final 3 asks for three channels whatever the file holds, so grey or transparent images
    // fit the same layout.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!data) {
        error = stbi_failure_reason();
        return false;
    }
    rgb.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    stbi_image_free(data);
    return true;
}

const unsigned char* PngImage::At(int x, int y) const {
    // Rows lie one after another without padding: in an image 100 wide, pixel (2, 1) starts at
    // byte (1 * 100 + 2) * 3 = 306.
    return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
}

uint32_t PngImage::Colour(int x, int y) const {
    const unsigned char* p = At(x, y);
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

bool PngImage::Near(int x, int y, int r, int g, int b, int tolerance) const {
    const unsigned char* p = At(x, y);
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
}

size_t PngImage::Colours() const {
    std::set<uint32_t> seen;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        seen.insert(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
    return seen.size();
}

}  // namespace hl::test
