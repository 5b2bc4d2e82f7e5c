#pragma once
// What a navmesh is built from: boxes of level geometry, and the voxel and agent sizes of the
// build.
#include "platform/core/Math.h"

namespace hl {

// A box in world space turned about the vertical axis. The top face of a walkable box is ground;
// an obstacle box cuts its footprint out of the ground between its bottom and its top.
struct NavBox {
    Vector3 center{0, 0, 0};
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // [wu, >= 0]
    float yaw = 0;                          // degrees about +Y
};

struct NavBuildSettings {
    float cellSize = 0.25f;      // horizontal voxel size [wu]; build time grows with 1 / cellSize^2
    float cellHeight = 0.1f;     // vertical voxel size [wu]
    float agentRadius = 0.5f;    // the mesh keeps this far from ground edges and obstacles [wu]
    float agentHeight = 2.0f;    // clearance needed under obstacles [wu]
    float agentMaxClimb = 0.4f;  // step between boxes an agent walks over [wu]
    float agentMaxSlope = 45;    // degrees
    int tileCells = 128;         // side of a tile in cells; only tiles over ground are built
    // A build from the same boxes and settings as one of the last few takes that mesh again.
    bool reuseBuilds = true;
};

}  // namespace hl
