#pragma once
// One TrueType face (the first of a collection), read with stb_truetype. Metrics are given for
// a line height of 1 (ascent minus descent), so callers scale them by the pixel height.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hl {

class FontFace {
  public:
    FontFace();
    ~FontFace();
    FontFace(FontFace&&) noexcept;
    FontFace& operator=(FontFace&&) noexcept;

    bool Load(const std::string& path, std::string& error);
    bool loaded() const;
    const std::string& path() const { return path_; }

    bool HasGlyph(char32_t codepoint) const;
    float ascent() const { return ascent_; }    // above the baseline, > 0
    float descent() const { return descent_; }  // below the baseline, < 0
    float lineGap() const { return lineGap_; }
    float Advance(char32_t codepoint) const;
    float Kerning(char32_t left, char32_t right) const;

    // A signed distance field of the glyph at `pixelHeight`: 128 on the outline, one step
    // per 1/`stepsPerPixel` pixel, `padding` pixels of margin around the ink. `left`/`top`
    // place the bitmap's top-left corner against the pen on the baseline (y up).
    struct Sdf {
        int width = 0, height = 0;
        int left = 0, top = 0;
        std::vector<uint8_t> pixels;  // rows top to bottom
    };
    bool GlyphSdf(char32_t codepoint, float pixelHeight, int padding, float stepsPerPixel,
                  Sdf& out) const;

  private:
    struct Info;
    std::unique_ptr<Info> info_;
    std::vector<unsigned char> data_;
    std::string path_;
    float scale_ = 0;  // font units to a line height of 1
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace hl
