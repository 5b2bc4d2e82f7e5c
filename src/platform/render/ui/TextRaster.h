#pragma once
// One line of text drawn into a coverage bitmap on the CPU, with the UI's fonts and layout, for
// pictures the program writes itself (the balance chart). The same glyph fields the GPU draws
// from, turned into coverage.
#include <cstdint>
#include <string_view>
#include <vector>

namespace hl {

class FontSet;

struct TextRaster {
    int width = 0, height = 0;      // [px]; height is the line height asked for
    int baseline = 0;               // [px] from the top
    std::vector<uint8_t> coverage;  // 0 to 255, rows from the top
};

// Width in pixels of the line at `pixelHeight`, as RasterLine draws it.
int RasterLineWidth(const FontSet& fonts, std::string_view utf8, float pixelHeight);
TextRaster RasterLine(const FontSet& fonts, std::string_view utf8, float pixelHeight);

}  // namespace hl
