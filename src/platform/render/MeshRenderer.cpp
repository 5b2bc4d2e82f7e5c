#include "platform/render/MeshRenderer.h"

namespace hl {

Material& MeshRenderer::material() {
    if (materials.empty()) {
        Material m;
        m.color = color;
        m.texture = texture;
        m.textureScale = textureScale;
        materials.push_back(std::move(m));
    }
    return materials.front();
}

// Loading and cloning set the data fields before Awake, so this is where they take effect. A
// material the code already asked for is kept.
void MeshRenderer::Awake() {
    material();
}

}  // namespace hl
