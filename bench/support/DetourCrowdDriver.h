#pragma once
// The agents on DetourCrowd, with its path corridors and obstacle avoidance: the yardstick our
// own steering is measured against (NavWorld::UseDriver).
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavAgentDriver.h"

class dtCrowd;

namespace hl {

class DetourCrowdDriver final : public NavAgentDriver {
  public:
    DetourCrowdDriver() = default;
    ~DetourCrowdDriver() override;
    DetourCrowdDriver(const DetourCrowdDriver&) = delete;
    DetourCrowdDriver& operator=(const DetourCrowdDriver&) = delete;

    void Step(NavMesh& mesh, const Vector3& extents, const std::vector<NavMeshAgent*>& agents,
              float dt) override;
    void Remove(NavMeshAgent& agent) override;
    void Reset() override;

  private:
    void Ensure(NavMesh& mesh, const std::vector<NavMeshAgent*>& agents);

    dtCrowd* crowd_ = nullptr;
    int capacity_ = 0;
    float maxRadius_ = 0;
};

}  // namespace hl
