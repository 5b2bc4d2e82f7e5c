/*
 * Turns a view-projection matrix into six planes and tests spheres against them; it also works out
 * the bounding sphere of a mesh. Set must run before Sees, which reads the planes it leaves.
 */
#include "platform/render/gl/Frustum.h"

#include <mutex>
#include <unordered_map>

namespace hl {

void Frustum::Set(const Matrix4& m) {
    // Gribb and Hartmann: each plane is the fourth row plus or minus one of the others.
    const Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vector4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vector4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    const Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        // Dividing by the length of xyz makes dot plus w a distance in world units, which Sees can
        // compare with a radius.
        const float len = glm::length(Vector3(p[i]));
        planes_[i] = len > 0 ? p[i] / len : p[i];
    }
}

bool Frustum::Sees(const Vector3& c, float radius) const {
    for (const Vector4& p : planes_)
        if (glm::dot(Vector3(p), c) + p.w < -radius) return false;
    return true;
}

// Keyed by address and never refreshed, so a mesh must keep its vertices and address once asked
// about. Later insertions leave the returned reference valid. An empty mesh gets radius 0 at the
// origin.
const MeshBounds& BoundsOf(const MeshData& mesh) {
    static std::mutex lock;
    static std::unordered_map<const MeshData*, MeshBounds> cache;
    std::lock_guard guard(lock);
    auto it = cache.find(&mesh);
    if (it != cache.end()) return it->second;
    MeshBounds b;
    if (!mesh.vertices.empty()) {
        Vector3 lo = mesh.vertices[0].position, hi = lo;
        for (const MeshVertex& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        b.centre = (lo + hi) * 0.5f;
        for (const MeshVertex& v : mesh.vertices)
            b.radius = std::max(b.radius, glm::distance(b.centre, v.position));
    }
    return cache.emplace(&mesh, b).first->second;
}

}  // namespace hl
