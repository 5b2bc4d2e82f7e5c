#pragma once
// Triangle meshes built on the CPU, ready for a vertex buffer. Counter-clockwise front faces,
// y up, one unit = one metre, closed surfaces (back faces may be culled).
//
// Vertex colour: rgb is the surface colour, a is how much the material colour tints it. Parts
// that show the material are white with a = 1; fixed details (eyes, metal, a fuse's spark) keep
// their own colour with a = 0. Shade as
//   rgb = vertex.rgb * mix(vec3(1), material.rgb, vertex.a),  alpha = material.a.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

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
