// The benchmarks' yardstick must walk agents as well as our steering does, or the comparison
// measures a broken driver.
#include <memory>

#include "platform/nav/NavTestKit.h"
#include "support/DetourCrowdDriver.h"

namespace hl::navtest {
namespace {

class DetourCrowdDriverTest : public NavTest {};

TEST_F(DetourCrowdDriverTest, WalksAroundAnObstacle) {
    World().UseDriver(std::make_unique<DetourCrowdDriver>());
    ExpectWalksAroundAWall();
}

}  // namespace
}  // namespace hl::navtest
