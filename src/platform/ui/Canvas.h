#pragma once
// The root of a UI layout, covering the whole screen. Layouts are authored on the reference
// screen and scaled to the real one by a factor between the width ratio (match 0) and the
// height ratio (match 1), blended in log space so that 0.5 is their geometric mean; or, in
// Expand mode, by the smaller ratio, so that the whole reference screen fits on any shape of
// screen (a layout that fits it fits everywhere, with room to spare along one axis); Shrink
// takes the larger. A Canvas whose parent has a RectTransform is laid out as a plain element of
// that parent.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hl {

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas final : public Component {
  public:
    Vector2 referenceResolution{1080, 1920};  // [px] the screen the layout is authored for
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // [0..1] in MatchWidthOrHeight mode
    int sortingOrder = 0;          // higher is drawn over lower, and hit first

    // Screen pixels per layout unit on a screen of this size.
    float ScaleFactor(const Vector2& screenSize) const;
    // True unless its parent has a RectTransform (then it is laid out as a plain element).
    bool isRootCanvas() const;
};

}  // namespace hl
