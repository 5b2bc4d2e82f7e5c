#include "game/crowd/CrowdTypes.h"

#include "game/crowd/CameraMovement.h"
#include "game/crowd/EnvironmentController.h"
#include "game/crowd/PathFollower.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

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

    registry.Type<CameraMovement>("CameraMovement")
        .Field("characterT", &CameraMovement::characterT)
        .Field("shopTargetPos", &CameraMovement::shopTargetPos)
        .Field("isFollow", &CameraMovement::isFollow)
        .Field("upwardDistance", &CameraMovement::upwardDistance)
        .Field("forwardDistance", &CameraMovement::forwardDistance)
        .Field("rightDistance", &CameraMovement::rightDistance)
        .Field("rotationXValue", &CameraMovement::rotationXValue)
        .Field("rotationYValue", &CameraMovement::rotationYValue)
        .Field("posXSlider", &CameraMovement::posXSlider)
        .Field("posYSlider", &CameraMovement::posYSlider)
        .Field("posZSlider", &CameraMovement::posZSlider)
        .Field("rotXSlider", &CameraMovement::rotXSlider)
        .Field("rotYSlider", &CameraMovement::rotYSlider)
        .Field("posXSliderText", &CameraMovement::posXSliderText)
        .Field("posYSliderText", &CameraMovement::posYSliderText)
        .Field("posZSliderText", &CameraMovement::posZSliderText)
        .Field("rotXSliderText", &CameraMovement::rotXSliderText)
        .Field("rotYSliderText", &CameraMovement::rotYSliderText)
        .Method("SetFinishMove", &CameraMovement::SetFinishMove)
        .Method("SetCornerFollow", &CameraMovement::SetCornerFollow)
        .Method("SetShopPos", &CameraMovement::SetShopPos)
        .Method("ChangeValue", &CameraMovement::ChangeValue);
}

}  // namespace hl
