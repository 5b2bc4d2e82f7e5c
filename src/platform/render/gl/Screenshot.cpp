/*
 * Copies the framebuffer into a Pixels with the top row first and saves such an image as a
 * four-channel PNG. ReadFramebuffer gives an empty Pixels when a size is zero or negative, and
 * WritePng turns that into an error message instead of a file, so the result can be passed
 * straight on.
 */
#include "platform/render/gl/Screenshot.h"

#include <cerrno>
#include <cstring>

#include "platform/render/gl/Gl.h"

// The one user of stb_image_write (the sim chart writes through WritePng): its functions stay
// private to this file.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace hl {

uint32_t Pixels::At(int x, int y) const {
    // Outside the image gives 0, the same value as a black pixel.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p =
        &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

Pixels ReadFramebuffer(int width, int height) {
    Pixels px;
    if (width <= 0 || height <= 0) return px;
    px.width = width;
    px.height = height;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    // Rows must arrive without padding: bottomUp has room for exactly width * 4 bytes each.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    px.rgba.resize(bottomUp.size());
    // OpenGL returns the bottom row first: with height 3, output row 0 comes from input row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&px.rgba[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    for (size_t i = 3; i < px.rgba.size(); i += 4) px.rgba[i] = 255;  // the window is opaque
    return px;
}

bool WritePng(const Pixels& px, const std::string& path, std::string& error) {
    if (px.width <= 0 || px.height <= 0) {
        error = "screenshot: " + path + ": nothing was drawn";
        return false;
    }
    // Cleared so that an error left by an earlier call is not reported as the reason.
    errno = 0;
    if (!stbi_write_png(path.c_str(), px.width, px.height, 4, px.rgba.data(), px.width * 4)) {
        error = "screenshot: cannot write " + path +
                (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

}  // namespace hl
