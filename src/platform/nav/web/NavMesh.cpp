// The navmesh queries of the web edition, answered by Detour in its own module.
#include "platform/nav/NavMesh.h"

#include <cmath>

#include "platform/nav/web/BridgeMesh.h"

namespace hl {

namespace {
constexpr int kMaxCorners = 128;
}  // namespace

// The handle's number is all a query here needs, so the Detour query and filter pointers stay
// null. The mesh takes ownership of the handle.
NavMesh::NavMesh(dtNavMesh* mesh) : mesh_(mesh), query_(nullptr), filter_(nullptr) {}

// The module's mesh is freed first, while the handle still holds its number.
NavMesh::~NavMesh() {
    hl_nav_free(mesh_->id);
    delete mesh_;
}

// Ref 0 means no polygon and is answered without a call to the module. Use height only when this
// returns true.
bool NavMesh::InPolygon(uint32_t ref, const Vector3& p, float& height) const {
    const float pt[3] = {p.x, p.y, p.z};
    return ref && hl_nav_height(mesh_->id, ref, pt, &height) != 0;
}

bool NavMesh::Locate(const Vector3& p, const Vector3& extents, NavPoint& out, uint32_t hint) const {
    float h = 0;
    // Tries the caller's last polygon before the wider search. The height check keeps a point on
    // another level from sticking to it: with extents.y 2, a point at y 5 over a polygon at 2.5
    // goes on to the search.
    if (hint && InPolygon(hint, p, h) && std::fabs(h - p.y) <= extents.y) {
        out = {hint, {p.x, h, p.z}};
        return true;
    }
    const float c[3] = {p.x, p.y, p.z};
    const float e[3] = {extents.x, extents.y, extents.z};
    float nearest[3];
    const uint32_t ref = hl_nav_nearest(mesh_->id, c, e, nearest);
    if (!ref) return false;
    out = {ref, {nearest[0], nearest[1], nearest[2]}};
    return true;
}

NavPoint NavMesh::MoveAlong(const NavPoint& from, const Vector3& to) const {
    float h = 0;
    // Still over the same polygon, so only the height has to be corrected.
    if (InPolygon(from.poly, to, h)) return {from.poly, {to.x, h, to.z}};
    const float start[3] = {from.position.x, from.position.y, from.position.z};
    const float end[3] = {to.x, to.y, to.z};
    float result[3];
    const uint32_t ref = hl_nav_move(mesh_->id, from.poly, start, end, result);
    // A failed move leaves the point where it was, which is still a valid place on the mesh.
    if (!ref) return from;
    return {ref, {result[0], result[1], result[2]}};
}

bool NavMesh::StraightLine(const NavPoint& from, const NavPoint& to) const {
    if (from.poly == to.poly) return true;  // polygons are convex
    const float start[3] = {from.position.x, from.position.y, from.position.z};
    const float end[3] = {to.position.x, to.position.y, to.position.z};
    return hl_nav_straight(mesh_->id, from.poly, start, end, to.poly) != 0;
}

NavPathStatus NavMesh::Corners(const NavPoint& from, const NavPoint& to,
                               std::vector<Vector3>& corners) const {
    corners.clear();
    const float start[3] = {from.position.x, from.position.y, from.position.z};
    const float end[3] = {to.position.x, to.position.y, to.position.z};
    float straight[kMaxCorners * 3];
    int partial = 0;
    const int n =
        hl_nav_path(mesh_->id, from.poly, to.poly, start, end, straight, kMaxCorners, &partial);
    // The corners were cleared above, so an Invalid result comes with an empty list.
    if (n <= 0) return NavPathStatus::Invalid;
    corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

}  // namespace hl
