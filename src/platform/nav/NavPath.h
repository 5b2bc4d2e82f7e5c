#pragma once
// The result of a path query: the corners of the shortest way over the navmesh.
#include <vector>

#include "platform/core/Math.h"

namespace hl {

enum class NavPathStatus {
    Complete,  // reaches the destination
    Partial,   // ends at the reachable point closest to the destination
    Invalid,   // no path: an end is too far from the mesh, or there is no mesh
};

struct NavPath {
    // Start (snapped onto the mesh), every turn, then the end; empty when Invalid.
    std::vector<Vector3> corners;
    NavPathStatus status = NavPathStatus::Invalid;

    void Clear() {
        corners.clear();
        status = NavPathStatus::Invalid;
    }
};

}  // namespace hl
