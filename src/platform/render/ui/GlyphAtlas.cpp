#include "platform/render/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "platform/render/ui/FontSet.h"

namespace hl {

GlyphAtlas::GlyphAtlas(int size)
    : size_(size > 16 ? size : 16), pixels_(static_cast<size_t>(size_) * size_, 0) {
    dirtyBegin_ = size_;
}

void GlyphAtlas::Clear() {
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    dirtyBegin_ = 0;
    dirtyEnd_ = size_;
    overflowed_ = false;
    ++generation_;
}

bool GlyphAtlas::TakeDirtyRows(int& begin, int& end) {
    if (dirtyBegin_ >= dirtyEnd_) return false;
    begin = dirtyBegin_;
    end = dirtyEnd_;
    dirtyBegin_ = size_;
    dirtyEnd_ = 0;
    return true;
}

const AtlasGlyph* GlyphAtlas::Find(const FontSet& fonts, int face, char32_t codepoint) {
    if (face < 0 || face >= fonts.size()) return nullptr;
    const uint64_t key = (static_cast<uint64_t>(face) << 32) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

    FontFace::Sdf sdf;
    if (!fonts.face(face).GlyphSdf(codepoint, kBaseHeight, kPadding, kStepsPerPixel, sdf))
        return nullptr;
    AtlasGlyph glyph;
    if (sdf.width > 0 && sdf.height > 0) {
        // Shelf packing, one pixel apart so linear filtering never bleeds between glyphs.
        const int w = sdf.width + 1, h = sdf.height + 1;
        if (w > size_ || h > size_) return nullptr;
        if (shelfX_ + w > size_) {
            shelfY_ += shelfHeight_;
            shelfX_ = 0;
            shelfHeight_ = 0;
        }
        if (shelfY_ + h > size_) {
            overflowed_ = true;
            return nullptr;
        }
        for (int row = 0; row < sdf.height; ++row)
            std::memcpy(&pixels_[static_cast<size_t>(shelfY_ + row) * size_ + shelfX_],
                        &sdf.pixels[static_cast<size_t>(row) * sdf.width],
                        static_cast<size_t>(sdf.width));
        const float inv = 1.0f / size_;
        const float perHeight = 1.0f / kBaseHeight;
        glyph.blank = false;
        glyph.uvMin = Vector2(shelfX_ * inv, shelfY_ * inv);
        glyph.uvMax = Vector2((shelfX_ + sdf.width) * inv, (shelfY_ + sdf.height) * inv);
        glyph.offset = Vector2(sdf.left * perHeight, sdf.top * perHeight);
        glyph.size = Vector2(sdf.width * perHeight, sdf.height * perHeight);
        dirtyBegin_ = std::min(dirtyBegin_, shelfY_);
        dirtyEnd_ = std::max(dirtyEnd_, shelfY_ + sdf.height);
        shelfX_ += w;
        shelfHeight_ = std::max(shelfHeight_, h);
    }
    return &glyphs_.emplace(key, glyph).first->second;
}

}  // namespace hl
