#pragma once
// A text label placed in the world, drawn facing the screen at its object's position plus
// `offset` and sized by its distance from the camera. A label that would be cut off or lie over
// another or over the UI is left out for that frame, the nearer one winning, unless it is kept
// on screen: such a label is never left out, is moved inside the view, clear of the UI and of
// the kept labels before it, and is drawn over the world (WorldLabels.h).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hl {

class TextMesh final : public Component {
  public:
    std::string text;
    float fontSize = 4;  // line height in quarter world units
    Color color;
    Vector3 offset{0, 0, 0};  // [units] in the object's own space, where the text is centred
    bool keepOnScreen = false;
};

}  // namespace hl
