#pragma once
// Recast build of a tiled navmesh from boxes. Internal to the navigation world.
#include <string>
#include <vector>

#include "platform/nav/NavBox.h"

class dtNavMesh;

namespace hl {

struct NavBuildStats {
    int tiles = 0;
    int polygons = 0;
    double milliseconds = 0;
};

// The navmesh of the top faces of `walkable` minus the footprints of `obstacles`, eroded by
// the agent radius. Null, with a message in `error`, when nothing walkable results.
// The caller owns the mesh (dtFreeNavMesh).
dtNavMesh* BuildNavMesh(const std::vector<NavBox>& walkable, const std::vector<NavBox>& obstacles,
                        const NavBuildSettings& settings, NavBuildStats& stats, std::string& error);

}  // namespace hl
