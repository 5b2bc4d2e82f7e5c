#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hl {

// What Image and Text share: a tint, and whether the element catches the pointer. An element
// catches it only through an enabled Graphic with raycastTarget on (a fully transparent image
// still does: that is how an invisible touch surface is made).
class Graphic : public Component {
  public:
    Color color;
    bool raycastTarget = true;
};

}  // namespace hl
