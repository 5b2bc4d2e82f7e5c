/*
 * Works out how many screen pixels one layout unit covers, and whether a canvas stands for the
 * whole screen or is placed inside a parent element.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hl {

float Canvas::ScaleFactor(const Vector2& screenSize) const {
    // Sizes of zero or less would break the divisions and logarithms below, so they give a neutral
    // factor.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 ||
        screenSize.y <= 0)
        return 1;
    const float w = screenSize.x / referenceResolution.x;
    const float h = screenSize.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(w, h);
        case ScreenMatchMode::Shrink:
            return std::max(w, h);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float match = math::Clamp(matchWidthOrHeight, 0, 1);
    // With w = 2, h = 0.5 and match 0.5 the logs are 1 and -1, their middle is 0 and the factor is
    // 1; a plain average would give 1.25.
    return std::exp2(math::Lerp(std::log2(w), std::log2(h), match));
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform()->parent();
    return !parent || !parent->gameObject()->GetComponent<RectTransform>();
}

}  // namespace hl
