#pragma once
// Surface description of a renderer. A value: every renderer owns its copy, so recolouring one
// renderer leaves the others alone.
#include <string>

#include "platform/core/Math.h"

namespace hl {

struct Material {
    Color color{1, 1, 1, 1};
    std::string texture;
    Vector2 textureScale{1, 1};
    Vector2 textureOffset{0, 0};
    bool operator==(const Material&) const = default;
};

}  // namespace hl
