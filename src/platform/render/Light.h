#pragma once
// A directional light; it shines along its transform's forward axis.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hl {

class Light : public Component {
  public:
    Color color;
    float intensity = 1;
};

}  // namespace hl
