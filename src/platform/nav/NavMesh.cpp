/*
 * Answers position and path questions on a Detour mesh, with cheap exact tests before the general
 * searches. A position becomes a polygon reference plus a point in Locate, and that pair feeds the
 * moving, line and path queries. These are const yet share one Detour query object whose search
 * nodes are scratch memory, so two threads must not query the same mesh object at once.
 */
#include "platform/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cfloat>
#include <cmath>
#include <type_traits>

namespace hl {

static_assert(std::is_same_v<dtPolyRef, uint32_t>, "NavPoint keeps 32-bit polygon references");

namespace {
// A longer route is cut to its first 256 polygons; its last one is then not the goal, so Corners
// reports Partial.
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 128;
constexpr int kMaxNodes = 2048;
}  // namespace

NavMesh::NavMesh(dtNavMesh* mesh)
    : mesh_(mesh), query_(dtAllocNavMeshQuery()), filter_(new dtQueryFilter()) {
    query_->init(mesh_, kMaxNodes);
}

NavMesh::~NavMesh() {
    delete filter_;
    // The query refers to the mesh, so it goes first.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

bool NavMesh::InPolygon(uint32_t ref, const Vector3& p, float& height) const {
    // The lookup below checks nothing itself, so a reference whose tile is gone has to be turned
    // away here.
    if (!ref || !mesh_->isValidPolyRef(ref)) return false;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh_->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    // Off-mesh connections are segments with no area to stand on.
    if (poly->getType() != DT_POLYTYPE_GROUND) return false;
    float verts[DT_VERTS_PER_POLYGON * 3];
    const int nv = poly->vertCount;
    float lo = FLT_MAX, hi = -FLT_MAX;
    for (int i = 0; i < nv; ++i) {
        dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
        lo = std::fmin(lo, verts[i * 3 + 1]);
        hi = std::fmax(hi, verts[i * 3 + 1]);
    }
    const float pt[3] = {p.x, p.y, p.z};
    if (!dtPointInPolygon(pt, verts, nv)) return false;
    if (hi - lo < 1e-4f) {
        height = lo;  // flat: no need to find the detail triangle
        return true;
    }
    return dtStatusSucceed(query_->getPolyHeight(ref, pt, &height));
}

bool NavMesh::Locate(const Vector3& p, const Vector3& extents, NavPoint& out, uint32_t hint) const {
    float h = 0;
    // InPolygon ignores p.y, so a hint on another floor can match. With extents.y 2, p.y 5 and a
    // mesh height of 1, the gap of 4 rejects it and the search runs.
    if (hint && InPolygon(hint, p, h) && std::fabs(h - p.y) <= extents.y) {
        out = {hint, {p.x, h, p.z}};
        return true;
    }
    const float c[3] = {p.x, p.y, p.z};
    const float e[3] = {extents.x, extents.y, extents.z};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when the box holds no polygon, and leaves ref at 0.
    if (dtStatusFailed(query_->findNearestPoly(c, e, filter_, &ref, nearest)) || !ref) return false;
    out = {ref, {nearest[0], nearest[1], nearest[2]}};
    return true;
}

NavPoint NavMesh::MoveAlong(const NavPoint& from, const Vector3& to) const {
    float h = 0;
    // Inside the same convex polygon no edge can be in the way; to.y is replaced by the mesh
    // height.
    if (InPolygon(from.poly, to, h)) return {from.poly, {to.x, h, to.z}};
    const float start[3] = {from.position.x, from.position.y, from.position.z};
    const float end[3] = {to.x, to.y, to.z};
    float result[3];
    dtPolyRef visited[16];
    int count = 0;
    if (dtStatusFailed(query_->moveAlongSurface(from.poly, start, end, filter_, result, visited,
                                                &count, 16)) ||
        count == 0)
        return from;
    const dtPolyRef ref = visited[count - 1];
    // The slide does not follow the surface's height, so y is set from the polygon it ended on.
    if (dtStatusSucceed(query_->getPolyHeight(ref, result, &h))) result[1] = h;
    return {ref, {result[0], result[1], result[2]}};
}

bool NavMesh::StraightLine(const NavPoint& from, const NavPoint& to) const {
    if (from.poly == to.poly) return true;  // polygons are convex
    const float start[3] = {from.position.x, from.position.y, from.position.z};
    const float end[3] = {to.position.x, to.position.y, to.position.z};
    float t = 0, normal[3];
    dtPolyRef polys[32];
    int count = 0;
    const dtStatus st =
        query_->raycast(from.poly, start, end, filter_, &t, normal, polys, &count, 32);
    // A line crossing more than 32 polygons counts as blocked.
    if (dtStatusFailed(st) || dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) return false;
    // t stays FLT_MAX when no wall is hit. The ray works in x and z, so the last polygon tells
    // whether it ended on the right floor.
    return t == FLT_MAX && count > 0 && polys[count - 1] == to.poly;
}

NavPathStatus NavMesh::Corners(const NavPoint& from, const NavPoint& to,
                               std::vector<Vector3>& corners) const {
    corners.clear();
    const float start[3] = {from.position.x, from.position.y, from.position.z};
    float end[3] = {to.position.x, to.position.y, to.position.z};
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    const dtStatus st =
        query_->findPath(from.poly, to.poly, start, end, filter_, path, &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count == 0) return NavPathStatus::Invalid;
    const bool partial = path[count - 1] != to.poly;
    // The goal was not reached, so the end moves to the closest point of the last polygon that
    // was.
    if (partial) query_->closestPointOnPoly(path[count - 1], end, end, nullptr);

    float straight[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int n = 0;
    if (dtStatusFailed(query_->findStraightPath(start, end, path, count, straight, flags, refs, &n,
                                                kMaxCorners)) ||
        n == 0)
        return NavPathStatus::Invalid;
    corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

}  // namespace hl
