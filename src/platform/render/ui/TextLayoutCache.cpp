/*
 * Finds a stored layout by hash and full comparison, or lays the text out into a reused or new
 * entry. Each use stamps the entry with the current frame, which decides when its memory may be
 * taken over.
 */
#include "platform/render/ui/TextLayoutCache.h"

#include <cstring>
#include <functional>

namespace hl {

namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
    return (h ^ v) * 0x100000001b3ull;
}

uint64_t Bits(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace

const TextBlock& TextLayoutCache::Layout(std::string_view utf8, const ScreenRect& box,
                                         float pixelHeight, TextAnchor alignment, bool wrap) {
    uint64_t h = std::hash<std::string_view>{}(utf8);
    for (float f : {box.min.x, box.min.y, box.size.x, box.size.y, pixelHeight}) h = Mix(h, Bits(f));
    h = Mix(h, static_cast<uint64_t>(alignment) * 2 + (wrap ? 1 : 0));
    Entry* room = nullptr;
    for (Entry& e : entries_) {
        // The hash only filters; comparing the inputs keeps a collision from returning another
        // text's block.
        if (e.hash == h && e.text == utf8 && e.box.min == box.min && e.box.size == box.size &&
            e.pixelHeight == pixelHeight && e.alignment == alignment && e.wrap == wrap) {
            e.usedIn = frame_;
            return e.block;
        }
        // In frame 5 an entry last used in 3 may be replaced, one used in 4 may not.
        if (!room && e.usedIn + 1 < frame_) room = &e;
    }
    if (!room) room = &entries_.emplace_back();
    room->hash = h;
    room->text.assign(utf8);
    room->box = box;
    room->pixelHeight = pixelHeight;
    room->alignment = alignment;
    room->wrap = wrap;
    room->usedIn = frame_;
    LayoutText(fonts_, utf8, box, pixelHeight, alignment, wrap, room->block);
    ++laidOut_;
    return room->block;
}

}  // namespace hl
