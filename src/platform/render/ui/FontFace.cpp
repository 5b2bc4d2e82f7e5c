/*
 * Reads a whole TrueType file into memory and answers metric and glyph queries through
 * stb_truetype, which works straight on those bytes. Load sets up all the state; the queries only
 * read it, and give 0 or false while no face is loaded.
 */
#include "platform/render/ui/FontFace.h"

#include <fstream>
#include <iterator>

// The only user of stb_truetype: its functions stay private to this file.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace hl {

// Kept out of the header so that stb_truetype's types are not needed there.
struct FontFace::Info {
    stbtt_fontinfo font{};
};

// These are defaulted here because unique_ptr needs the complete Info to delete it. Moving a face
// keeps the vector's buffer, so the pointer inside Info stays valid.
FontFace::FontFace() = default;
FontFace::~FontFace() = default;
FontFace::FontFace(FontFace&&) noexcept = default;
FontFace& FontFace::operator=(FontFace&&) noexcept = default;

// Members change only once the font has been accepted, so a failed Load leaves the face as it was.
bool FontFace::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "ui: cannot read font file " + path;
        return false;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // An empty file gets -1 without stb_truetype being asked to read from it.
    const int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
    auto info = std::make_unique<Info>();
    if (offset < 0 || !stbtt_InitFont(&info->font, data.data(), offset)) {
        error = "ui: " + path + " is not a TrueType font";
        return false;
    }
    data_ = std::move(data);
    // stbtt keeps a pointer into the data; moving the vector keeps its buffer.
    info->font.data = data_.data();
    info_ = std::move(info);
    path_ = path;
    // One over ascent minus descent: a font with 1900 and -500 units gets 1/2400, hence an ascent
    // of about 0.79 and a descent of about -0.21.
    scale_ = stbtt_ScaleForPixelHeight(&info_->font, 1.0f);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&info_->font, &a, &d, &g);
    ascent_ = a * scale_;
    descent_ = d * scale_;
    lineGap_ = g * scale_;
    return true;
}

bool FontFace::loaded() const {
    return info_ != nullptr;
}

bool FontFace::HasGlyph(char32_t codepoint) const {
    // Index 0 is the font's "missing" glyph, so it counts as not having the character.
    return info_ && stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint)) != 0;
}

float FontFace::Advance(char32_t codepoint) const {
    if (!info_) return 0;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(codepoint), &advance, &bearing);
    return advance * scale_;
}

float FontFace::Kerning(char32_t left, char32_t right) const {
    if (!info_) return 0;
    return stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(left),
                                         static_cast<int>(right)) *
           scale_;
}

// False only when no face is loaded. A character the face lacks yields the field of glyph 0.
bool FontFace::GlyphSdf(char32_t codepoint, float pixelHeight, int padding, float stepsPerPixel,
                        Sdf& out) const {
    out = Sdf{};
    if (!info_) return false;
    const int glyph = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint));
    int w = 0, h = 0, x = 0, y = 0;
    // Values grow inwards: with 16 steps per pixel, a point 2 pixels inside the outline gets 128 +
    // 32 = 160.
    unsigned char* bitmap = stbtt_GetGlyphSDF(&info_->font, scale_ * pixelHeight, glyph, padding,
                                              128, stepsPerPixel, &w, &h, &x, &y);
    // Blank glyphs (a space) have no bitmap; they still advance.
    if (!bitmap) return true;
    out.width = w;
    out.height = h;
    out.left = x;
    // stb_truetype measures y downwards from the baseline: -20 becomes a top of 20.
    out.top = -y;
    out.pixels.assign(bitmap, bitmap + static_cast<size_t>(w) * h);
    stbtt_FreeSDF(bitmap, nullptr);
    return true;
}

}  // namespace hl
