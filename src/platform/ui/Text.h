#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace hl {

// Where the lines sit inside the element's rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text final : public Graphic {
  public:
    std::string text;   // UTF-8
    int fontSize = 40;  // [layout units] line height before canvas scaling
    TextAnchor alignment = TextAnchor::MiddleCenter;
    std::string font;  // font name; empty takes the renderer's default
};

}  // namespace hl
