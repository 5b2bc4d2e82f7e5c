#pragma once
// Draws a named mesh with a list of materials.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace hl {

struct MeshData;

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

  private:
    friend class SceneCollector;
    // The renderer's lookup of `mesh`, made again only when the name changes.
    mutable std::string drawnName_;
    mutable const MeshData* drawnMesh_ = nullptr;  // null: no such mesh, or a posed body
    mutable bool drawnPosed_ = false;
    mutable bool drawnKnown_ = false;
};

}  // namespace hl
