#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace hl {

enum class ImageType { Simple, Filled };
// Filled images show the part fillAmount of the picture: from the left, from the bottom, or
// clockwise from the top.
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
  public:
    std::string sprite;  // picture name; empty draws a plain rectangle of the colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  // [0..1] for Filled images

    float clampedFill() const;
};

}  // namespace hl
