#pragma once
// The agents on DetourCrowd, with its path corridors and obstacle avoidance: the yardstick our
// own steering is measured against (NavWorld::UseDetourCrowd).
#include <vector>

#include "platform/core/Math.h"

class dtCrowd;

namespace hl {

class NavMesh;
class NavMeshAgent;

class DetourCrowdDriver {
  public:
    DetourCrowdDriver() = default;
    ~DetourCrowdDriver();
    DetourCrowdDriver(const DetourCrowdDriver&) = delete;
    DetourCrowdDriver& operator=(const DetourCrowdDriver&) = delete;

    void Step(NavMesh& mesh, const Vector3& extents, const std::vector<NavMeshAgent*>& agents,
              float dt);
    void Remove(NavMeshAgent& agent);

  private:
    void Ensure(NavMesh& mesh, const std::vector<NavMeshAgent*>& agents);

    dtCrowd* crowd_ = nullptr;
    int capacity_ = 0;
    float maxRadius_ = 0;
};

}  // namespace hl
