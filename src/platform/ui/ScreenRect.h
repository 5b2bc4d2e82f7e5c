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
};

}  // namespace hl
