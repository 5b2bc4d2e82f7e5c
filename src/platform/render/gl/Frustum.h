#pragma once
// The six planes of a view-projection, for skipping what the camera cannot see.
#include "platform/core/Math.h"
#include "platform/render/art/MeshData.h"

namespace hl {

class Frustum {
  public:
    void Set(const Matrix4& viewProjection);
    // False only when the sphere lies wholly outside one plane.
    bool Sees(const Vector3& centre, float radius) const;

  private:
    Vector4 planes_[6];
};

// The centre and radius of a sphere around every vertex of `mesh` (cached per mesh).
struct MeshBounds {
    Vector3 centre{0, 0, 0};
    float radius = 0;
};
const MeshBounds& BoundsOf(const MeshData& mesh);

}  // namespace hl
