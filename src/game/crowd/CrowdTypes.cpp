#include "game/crowd/CrowdTypes.h"

#include "game/crowd/EnvironmentController.h"
#include "game/crowd/PathFollower.h"
#include "platform/core/Reflect.h"

namespace hl {

void RegisterCrowdTypes(TypeRegistry& registry) {
    registry.Type<PathFollower>("PathFollower")
        .Field("path", &PathFollower::path)
        .Field("endOfPathInstruction", &PathFollower::endOfPathInstruction)
        .Field("speed", &PathFollower::speed)
        .Field("distanceTravelled", &PathFollower::distanceTravelled)
        .Field("isMove", &PathFollower::isMove);

    registry.Type<EnvironmentController>("EnvironmentController")
        .Field("pathLeftEdge", &EnvironmentController::pathLeftEdge)
        .Field("pathRightEdge", &EnvironmentController::pathRightEdge);
}

}  // namespace hl
