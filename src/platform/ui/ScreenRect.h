#pragma once
#include "platform/core/Math.h"

namespace hl {

// An axis-aligned rectangle on the screen in pixels, origin at the bottom-left corner, y up.
struct ScreenRect {
    Vector2 min{0, 0};
    Vector2 size{0, 0};

    Vector2 max() const { return min + size; }
    Vector2 center() const { return min + size * 0.5f; }
    // Edges included; a rectangle without area contains nothing.
    bool Contains(const Vector2& p) const {
        return size.x > 0 && size.y > 0 && p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x &&
               p.y <= min.y + size.y;
    }
    // Whether the two share some area; rectangles that only touch do not.
    bool Overlaps(const ScreenRect& o) const {
        return min.x < o.min.x + o.size.x && o.min.x < min.x + size.x &&
               min.y < o.min.y + o.size.y && o.min.y < min.y + size.y;
    }
    // Whether this lies wholly within `outer`, edges included.
    bool Inside(const ScreenRect& outer) const {
        return min.x >= outer.min.x && min.y >= outer.min.y &&
               min.x + size.x <= outer.min.x + outer.size.x &&
               min.y + size.y <= outer.min.y + outer.size.y;
    }
};

}  // namespace hl
