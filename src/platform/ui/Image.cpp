/*
 * Limits a fill amount to 0..1: 1.5 gives 1, while NaN and either infinity give 0.
 */
#include "platform/ui/Image.h"

#include <cmath>

namespace hl {

float Image::clampedFill() const {
    return std::isfinite(fillAmount) ? math::Clamp(fillAmount, 0, 1) : 0;
}

}  // namespace hl
