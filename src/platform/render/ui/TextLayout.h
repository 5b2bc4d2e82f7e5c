#pragma once
// Lines and pen positions of a text inside a rectangle, on the CPU: what is drawn and what is
// measured agree because both come from here. Lines break at '\n', and where a line would run
// past the rectangle's width: after spaces, or between CJK characters. A single word wider
// than the rectangle overflows it rather than being cut. Text taller than the rectangle
// overflows it about the alignment's edge, as a label should rather than vanish.
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/Text.h"

namespace hl {

class FontSet;

struct LaidGlyph {
    char32_t codepoint = 0;
    int face = 0;
    Vector2 pen{0, 0};  // [px] on the baseline, screen space (y up)
};

struct TextBlock {
    std::vector<LaidGlyph> glyphs;  // spaces and line breaks left out
    float pixelHeight = 0;          // line height the glyphs are drawn at
    int lines = 0;
    ScreenRect bounds;  // [px] of the line boxes
};

// Width in pixels of one line of text at a line height of `pixelHeight`.
float MeasureLine(const FontSet& fonts, std::u32string_view line, float pixelHeight);

// `wrap` false keeps every line whole (world labels).
TextBlock LayoutText(const FontSet& fonts, std::string_view utf8, const ScreenRect& box,
                     float pixelHeight, TextAnchor alignment, bool wrap = true);
// The same into `out`, reusing its memory.
void LayoutText(const FontSet& fonts, std::string_view utf8, const ScreenRect& box,
                float pixelHeight, TextAnchor alignment, bool wrap, TextBlock& out);

}  // namespace hl
