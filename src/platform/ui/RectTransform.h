#pragma once
// Placement of a UI element inside its parent's rectangle, in layout units (reference-screen
// pixels, scaled by the canvas):
//   the anchors pick a box in the parent (fractions of its size, 0,0 bottom-left to 1,1 top-right);
//   the size is the anchor box's size plus sizeDelta;
//   the pivot (fractions of the element's own size) sits at the anchor box's point at the pivot
//   fractions, moved by anchoredPosition.
// The object's local scale (x, y) scales the element about its pivot, children included, so an
// element tweened to scale 0 has no area and catches no pointer. Rotation is left to drawing.
// The parent is the parent object's RectTransform; a root Canvas (or a parent object with a
// Canvas and no RectTransform) stands for the whole screen at the canvas's scale factor; with
// neither, the whole screen at one pixel per unit.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/ScreenRect.h"

namespace hl {

class RectTransform final : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};     // [layout units]
    Vector2 anchoredPosition{0, 0};  // [layout units]

    // On the scene's screen (the event system's size, else the reference 1080x1920).
    ScreenRect screenRect() const;
    ScreenRect ScreenRectOn(const Vector2& screenSize) const;
    // Screen pixels per layout unit of this element's own children, per axis.
    Vector2 PixelsPerUnitOn(const Vector2& screenSize) const;

    // This element inside a parent rectangle whose layout unit is `unit` pixels; `childUnit`
    // receives the unit of its children (unit times the element's scale).
    ScreenRect Place(const ScreenRect& parent, const Vector2& unit, Vector2* childUnit) const;
};

}  // namespace hl
