#pragma once
// Text layouts kept from frame to frame: a text drawn again in the same box at the same size
// is not laid out again, so a steady screen lays out nothing. A layout not asked for during a
// whole frame makes room for new ones.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/ui/TextLayout.h"

namespace hl {

class FontSet;

class TextLayoutCache {
  public:
    explicit TextLayoutCache(const FontSet& fonts) : fonts_(fonts) {}

    // LayoutText(fonts, ...), the same block; valid until the next call.
    const TextBlock& Layout(std::string_view utf8, const ScreenRect& box, float pixelHeight,
                            TextAnchor alignment, bool wrap = true);
    // Called once a frame, before the frame's layouts.
    void NextFrame() { ++frame_; }

    const FontSet& fonts() const { return fonts_; }
    // Layouts made since the cache was made (found ones not counted).
    uint64_t laidOut() const { return laidOut_; }

  private:
    struct Entry {
        uint64_t hash = 0;
        std::string text;
        ScreenRect box;
        float pixelHeight = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = true;
        uint64_t usedIn = 0;  // frame
        TextBlock block;
    };

    const FontSet& fonts_;
    std::vector<Entry> entries_;
    uint64_t frame_ = 1;
    uint64_t laidOut_ = 0;
};

}  // namespace hl
