#pragma once
// Draws a named mesh with a list of materials.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace hl {

class MeshRenderer final : public Component {
  public:
    std::string mesh = "Cube";
    std::vector<Material> materials;
    bool castShadows = true;

    // Data fields: they describe the first material, which is built from them when the list is
    // first needed (material() or Awake). Changing them later has no effect; use material().
    Color color{1, 1, 1, 1};
    std::string texture;
    Vector2 textureScale{1, 1};

    // The first material; created from the data fields if there is none.
    Material& material();

    void Awake() override;
};

}  // namespace hl
