#pragma once
// A text label placed in the world.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hl {

class TextMesh final : public Component {
  public:
    std::string text;
    float fontSize = 4;
    Color color;
};

}  // namespace hl
