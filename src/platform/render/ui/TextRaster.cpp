#include "platform/render/ui/TextRaster.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ui/FontFace.h"
#include "platform/render/ui/FontSet.h"
#include "platform/render/ui/TextLayout.h"
#include "platform/render/ui/Utf8.h"

namespace hl {

namespace {

constexpr int kPadding = 2;
constexpr float kStepsPerPixel = 32;  // field steps per pixel: a soft edge about one pixel wide

}  // namespace

int RasterLineWidth(const FontSet& fonts, std::string_view utf8, float pixelHeight) {
    return static_cast<int>(std::ceil(MeasureLine(fonts, DecodeUtf8(utf8), pixelHeight)));
}

TextRaster RasterLine(const FontSet& fonts, std::string_view utf8, float pixelHeight) {
    TextRaster out;
    out.width = RasterLineWidth(fonts, utf8, pixelHeight);
    out.height = static_cast<int>(std::ceil(pixelHeight));
    out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
    if (fonts.empty() || out.width == 0) return out;
    // Laid out in a box at the origin, y up: the top line's baseline lies ascent below y = h.
    const ScreenRect box{{0, 0}, {static_cast<float>(out.width) + 1, pixelHeight}};
    const TextBlock block =
        LayoutText(fonts, utf8, box, pixelHeight, TextAnchor::UpperLeft, /*wrap=*/false);
    out.baseline = static_cast<int>(std::lround(fonts.ascent() * pixelHeight));
    FontFace::Sdf sdf;
    for (const LaidGlyph& g : block.glyphs) {
        if (!fonts.face(g.face).GlyphSdf(g.codepoint, pixelHeight, kPadding, kStepsPerPixel, sdf))
            continue;
        // Pen and the field's corner are in y-up space; rows of the bitmap run downwards.
        const int x0 = static_cast<int>(std::lround(g.pen.x)) + sdf.left;
        const int y0 = out.height - (static_cast<int>(std::lround(g.pen.y)) + sdf.top);
        for (int y = 0; y < sdf.height; ++y)
            for (int x = 0; x < sdf.width; ++x) {
                const int px = x0 + x, py = y0 + y;
                if (px < 0 || py < 0 || px >= out.width || py >= out.height) continue;
                const float field = sdf.pixels[static_cast<size_t>(y) * sdf.width + x];
                const float c = std::clamp(0.5f + (field - 128.0f) / kStepsPerPixel, 0.0f, 1.0f);
                uint8_t& dst = out.coverage[static_cast<size_t>(py) * out.width + px];
                dst = std::max(dst, static_cast<uint8_t>(std::lround(c * 255)));
            }
    }
    return out;
}

}  // namespace hl
