#pragma once
// A cache of glyph distance fields packed in one single-channel picture, filled on demand.
// Distance fields scale cleanly, so one rendering per glyph serves every text size and the
// outline. When the picture is full, Find answers null and overflowed() turns true: the owner
// clears the atlas before the next frame and the glyphs come back as they are drawn.
//
// A field takes a few milliseconds to make, so glyphs wanted soon (texts of panels not open
// yet) can be made on a thread of the atlas's own with Prefetch and packed by Adopt on the
// frame loop; a glyph drawn before it is ready is made at once.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/ui/FontFace.h"

namespace hl {

class FontSet;

struct AtlasGlyph {
    bool blank = true;    // nothing to draw (a space)
    Vector2 uvMin{0, 0};  // texture coordinates, v down from the picture's first row
    Vector2 uvMax{0, 0};
    Vector2 offset{0, 0};  // bitmap top-left against the pen, per line height, y up
    Vector2 size{0, 0};    // bitmap size per line height
};

class GlyphAtlas {
  public:
    static constexpr int kDefaultSize = 2048;  // [px] square
    static constexpr int kBaseHeight = 64;     // [px] line height the fields are made at
    static constexpr int kPadding = 8;         // [px] field margin around the ink
    // Field steps per pixel: 128 on the outline, +-kPadding pixels span the byte's range.
    static constexpr float kStepsPerPixel = 128.0f / kPadding;

    explicit GlyphAtlas(int size = kDefaultSize);
    // Waits for the glyph being made off the loop, if any; queued ones are dropped.
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;
    int size() const { return size_; }

    const AtlasGlyph* Find(const FontSet& fonts, int face, char32_t codepoint);
    bool Has(int face, char32_t codepoint) const;
    // `fonts` must outlive the atlas.
    void Prefetch(const FontSet& fonts, int face, char32_t codepoint);
    // Packs the prefetched glyphs that are ready; how many were packed.
    int Adopt();
    // Every prefetched glyph is made: the next Adopt packs them all.
    bool made() const;

    bool overflowed() const { return overflowed_; }
    void Clear();
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }
    // [0..1] of the picture's rows taken.
    float fullness() const { return static_cast<float>(shelfY_ + shelfHeight_) / size_; }

    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Rows changed since the last call, [begin, end); false when none did.
    bool TakeDirtyRows(int& begin, int& end);
    // Bumped by Clear: a texture made from an older generation must be uploaded whole.
    int generation() const { return generation_; }

  private:
    struct Baker;
    const AtlasGlyph* Pack(uint64_t key, const FontFace::Sdf& sdf);

    std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
    int size_;
    std::vector<uint8_t> pixels_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int dirtyBegin_ = 0, dirtyEnd_ = 0;
    bool overflowed_ = false;
    int generation_ = 0;
    std::unique_ptr<Baker> baker_;
};

}  // namespace hl
