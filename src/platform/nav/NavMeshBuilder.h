#pragma once
// Recast build of a tiled navmesh from boxes. Internal to the navigation world.
#include <memory>
#include <string>
#include <vector>

#include "platform/nav/NavBox.h"

class dtNavMesh;

namespace hl {

struct NavBuildStats {
    int tiles = 0;
    int polygons = 0;
    double milliseconds = 0;
    bool prepared = false;  // made ahead (NavMeshPreparation), or found kept when it began
};

// The navmesh of the top faces of `walkable` minus the footprints of `obstacles`, eroded by
// the agent radius. Null, with a message in `error`, when nothing walkable results.
// The caller owns the mesh (dtFreeNavMesh).
dtNavMesh* BuildNavMesh(const std::vector<NavBox>& walkable, const std::vector<NavBox>& obstacles,
                        const NavBuildSettings& settings, NavBuildStats& stats, std::string& error);

// The build of a mesh wanted later, started now on worker threads kept for such builds: Take()
// gives what BuildNavMesh would give for the same input, building on the calling thread the
// tiles the workers have not begun. A mesh in the cache is not built again. Destroying it
// stops the workers after the tiles in hand.
class NavMeshPreparation {
  public:
    NavMeshPreparation(const std::vector<NavBox>& walkable, const std::vector<NavBox>& obstacles,
                       const NavBuildSettings& settings);
    ~NavMeshPreparation();
    NavMeshPreparation(const NavMeshPreparation&) = delete;
    NavMeshPreparation& operator=(const NavMeshPreparation&) = delete;

    bool Matches(const std::vector<NavBox>& walkable, const std::vector<NavBox>& obstacles,
                 const NavBuildSettings& settings) const;
    // Once only. The caller owns the mesh, as with BuildNavMesh.
    dtNavMesh* Take(NavBuildStats& stats, std::string& error);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hl
