#pragma once
// Our agents' step: path corners, steering within acceleration, separation by radii, and the
// slide along the mesh. A lighter stand-in for DetourCrowd: no obstacle avoidance or path
// corridor, which crowds walking to a common point do not need.
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavSpatialHash.h"

namespace hl {

class NavMesh;
class NavMeshAgent;

class NavSteering {
  public:
    void Step(const NavMesh& mesh, const Vector3& extents, const std::vector<NavMeshAgent*>& agents,
              float dt);

    // Plans the agent's destination now: a straight line when nothing is in the way, else the
    // corners of the shortest path.
    static void Plan(const NavMesh& mesh, const Vector3& extents, NavMeshAgent& agent);

  private:
    void Separate(const std::vector<NavMeshAgent*>& agents);
    // The end in found_ of agent i's pairs, which follow those of agent i + 1.
    size_t PairsEnd(size_t i, size_t found) const { return i == 0 ? found : blockStart_[i - 1]; }

    std::vector<bool> active_;
    std::vector<Vector3> next_;  // where each agent is heading this frame
    std::vector<Vector3> push_;
    std::vector<float> weight_;
    std::vector<float> radius_;  // each agent's, beside its place: read for every pair
    struct Pair {
        int i, j;
        float reach;  // the sum of their radii
    };
    std::vector<Pair> found_;         // as found, from the last agent down
    std::vector<size_t> blockStart_;  // where each agent's pairs begin in found_
    std::vector<Vector3> at_;         // where each agent is with the pushes so far
    std::vector<Vector3> scratch_;
    NavSpatialHash hash_;
};

}  // namespace hl
