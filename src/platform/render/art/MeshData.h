#pragma once
// Triangle meshes built on the CPU, ready for a vertex buffer. Counter-clockwise front faces,
// y up, one unit = one metre. Vertex colour multiplies the material colour: white where the
// material should show, fixed colours for details (eyes, metal, wood).
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/Math.h"

namespace hl {

using Matrix4 = glm::mat4;

struct MeshVertex {
    Vector3 position{0, 0, 0};
    Vector3 normal{0, 1, 0};
    Color color{1, 1, 1, 1};
    Vector2 uv{0, 0};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, three per face
};

}  // namespace hl
