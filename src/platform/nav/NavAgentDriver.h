#pragma once
// Something other than our own steering that moves the agents of a NavWorld (the benchmarks
// plug DetourCrowd in as a yardstick). It reads and writes each agent's NavAgentState, using
// `driverIndex` for its own bookkeeping.
#include <vector>

#include "platform/core/Math.h"

namespace hl {

class NavMesh;
class NavMeshAgent;

class NavAgentDriver {
  public:
    virtual ~NavAgentDriver() = default;
    // One navigation step of every enabled agent.
    virtual void Step(NavMesh& mesh, const Vector3& extents,
                      const std::vector<NavMeshAgent*>& agents, float dt) = 0;
    // The agent left the world, or must join again.
    virtual void Remove(NavMeshAgent& agent) = 0;
    // The mesh was replaced or the scene cleared: forget every agent.
    virtual void Reset() = 0;
};

}  // namespace hl
