#pragma once
// A built navmesh with the queries the navigation world and its agents run on it. Internal to
// src/platform/nav: the game goes through NavWorld.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavPath.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace hl {

// A point on the mesh with the polygon it lies on (0: none).
struct NavPoint {
    uint32_t poly = 0;
    Vector3 position{0, 0, 0};
};

class NavMesh {
  public:
    explicit NavMesh(dtNavMesh* mesh);  // takes ownership
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    dtNavMesh* mesh() const { return mesh_; }
    dtNavMeshQuery* query() const { return query_; }
    const dtQueryFilter* filter() const { return filter_; }

    // The mesh point nearest to p within a box of half extents `extents`; `hint`, a polygon
    // the point is likely on, is tried first and makes the common case free of a search.
    bool Locate(const Vector3& p, const Vector3& extents, NavPoint& out, uint32_t hint = 0) const;
    // From a point on the mesh towards `to`, sliding along the mesh's edges: the result is
    // always on the mesh. For short moves (a frame's worth).
    NavPoint MoveAlong(const NavPoint& from, const Vector3& to) const;
    // Whether the straight line between two mesh points stays on the mesh.
    bool StraightLine(const NavPoint& from, const NavPoint& to) const;
    // Corners of the shortest path, the start included.
    NavPathStatus Corners(const NavPoint& from, const NavPoint& to,
                          std::vector<Vector3>& corners) const;

  private:
    // Whether p (in x and z) is inside the polygon, and the mesh height there.
    bool InPolygon(uint32_t poly, const Vector3& p, float& height) const;

    dtNavMesh* mesh_;
    dtNavMeshQuery* query_;
    dtQueryFilter* filter_;
};

}  // namespace hl
