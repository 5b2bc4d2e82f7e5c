/*
 * Registers the crowd's component types with the type registry, pairing a text name with each
 * listed member pointer so that the members can be reached by name. It holds no state of its own
 * and runs no game logic; a single function receives the registry and describes the types one
 * after another. Fields and methods are chained onto the type they belong to, and what is not
 * listed stays out of the registry.
 */
#include "game/crowd/CrowdTypes.h"

#include "game/combat/CharacterController.h"
#include "game/crowd/CameraMovement.h"
#include "game/crowd/CharacterParent.h"
#include "game/crowd/CollectableCharacter.h"
#include "game/crowd/DoorSystem.h"
#include "game/crowd/DragHint.h"
#include "game/crowd/EnvironmentController.h"
#include "game/crowd/GateFeedback.h"
#include "game/crowd/PathFollower.h"
#include "game/crowd/TouchPanel.h"
#include "platform/core/Reflect.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace hl {

// The compiler checks the member pointers but not the strings beside them. Renaming a member in
// its class therefore forces a change to the pointer only, and anything that looks it up by text
// still depends on the old string.
void RegisterCrowdTypes(TypeRegistry& registry) {
    // CharacterParent writes isMove directly when the run starts, so the registered field is not
    // the only way this value changes.
    registry.Type<PathFollower>("PathFollower")
        .Field("path", &PathFollower::path)
        .Field("endOfPathInstruction", &PathFollower::endOfPathInstruction)
        .Field("speed", &PathFollower::speed)
        .Field("distanceTravelled", &PathFollower::distanceTravelled)
        .Field("isMove", &PathFollower::isMove)
        .Method("OnPathChanged", &PathFollower::OnPathChanged);

    // Runtime state such as characterCount and charList is exposed next to the level's references,
    // and the two depend on each other: writing one by name does not update the other or the
    // label. The crowd limit, the squeeze routine's handle and the private flags are left out.
    // CharacterSpawner and BossSpawner return routines, which the class itself runs by passing
    // them to StartRoutine.
    registry.Type<CharacterParent>("CharacterParent")
        .Field("parentRB", &CharacterParent::parentRB)
        .Field("leftEdgeT", &CharacterParent::leftEdgeT)
        .Field("rightEdgeT", &CharacterParent::rightEdgeT)
        .Field("isMoving", &CharacterParent::isMoving)
        .Field("edgeRate", &CharacterParent::edgeRate)
        .Field("charPrefabs", &CharacterParent::charPrefabs)
        .Field("bossCharacter", &CharacterParent::bossCharacter)
        .Field("countCanvas", &CharacterParent::countCanvas)
        .Field("characterCollector", &CharacterParent::characterCollector)
        .Field("countText", &CharacterParent::countText)
        .Field("activeGunIndex", &CharacterParent::activeGunIndex)
        .Field("characterCount", &CharacterParent::characterCount)
        .Field("charList", &CharacterParent::charList)
        .Field("bossCharList", &CharacterParent::bossCharList)
        .Field("scalingStartPos", &CharacterParent::scalingStartPos)
        .Field("isReunion", &CharacterParent::isReunion)
        .Field("isScalingActive", &CharacterParent::isScalingActive)
        .Field("isScalingSystemRemoteEnabled", &CharacterParent::isScalingSystemRemoteEnabled)
        .Method("StartMovement", &CharacterParent::StartMovement)
        .Method("SetHorizontalMovement", &CharacterParent::SetHorizontalMovement)
        .Method("ReCalculateEdges", &CharacterParent::ReCalculateEdges)
        .Method("CharacterSpawn", &CharacterParent::CharacterSpawn)
        .Method("BossCharacterSpawn", &CharacterParent::BossCharacterSpawn)
        .Method("SetBossUpgrade", &CharacterParent::SetBossUpgrade)
        .Method("CheckReunion", &CharacterParent::CheckReunion)
        .Method("SetFireSystem", &CharacterParent::SetFireSystem)
        .Method("StopFireSystem", &CharacterParent::StopFireSystem)
        .Method("ChangeWeaponSet", &CharacterParent::ChangeWeaponSet)
        .Method("ChangeCharacterSet", &CharacterParent::ChangeCharacterSet)
        .Method("AddCollectableChar", &CharacterParent::AddCollectableChar)
        .Method("ResetScales", &CharacterParent::ResetScales)
        .Method("MultiplierDoor", &CharacterParent::MultiplierDoor)
        .Method("GetClosestCharacter", &CharacterParent::GetClosestCharacter)
        .Method("RemovePlayer", &CharacterParent::RemovePlayer)
        .Method("CharacterSpawner", &CharacterParent::CharacterSpawner)
        .Method("BossSpawner", &CharacterParent::BossSpawner);

    // Only values are listed; GateActed is called directly by the crowd when a gate acts, so it
    // needs no name here.
    registry.Type<GateFeedback>("GateFeedback")
        .Field("popupTemplate", &GateFeedback::popupTemplate)
        .Field("growColor", &GateFeedback::growColor)
        .Field("shrinkColor", &GateFeedback::shrinkColor)
        .Field("neutralColor", &GateFeedback::neutralColor)
        .Field("flashColor", &GateFeedback::flashColor)
        .Field("flashTime", &GateFeedback::flashTime)
        .Field("popStrength", &GateFeedback::popStrength)
        .Field("popTime", &GateFeedback::popTime)
        .Field("popupHeight", &GateFeedback::popupHeight)
        .Field("popupRise", &GateFeedback::popupRise)
        .Field("popupTime", &GateFeedback::popupTime);

    registry.Type<DragHint>("DragHint")
        .Field("hint", &DragHint::hint)
        .Field("playPosition", &DragHint::playPosition)
        .Field("isShown", &DragHint::isShown);

    // SetDisable has a name here and is also called directly by MultiplierDoor once a gate has
    // acted.
    registry.Type<DoorSystem>("DoorSystem")
        .Field("doors", &DoorSystem::doors)
        .Method("SetDisable", &DoorSystem::SetDisable);

    // The private isTaken_ flag is not listed, so it starts from its initialiser, false. Without
    // an enemyPrefab, a character touched by an enemy is destroyed with no zombie in its place.
    registry.Type<CollectableCharacter>("CollectableCharacter")
        .Field("enemyPrefab", &CollectableCharacter::enemyPrefab);

    registry.Type<EnvironmentController>("EnvironmentController")
        .Field("pathLeftEdge", &EnvironmentController::pathLeftEdge)
        .Field("pathRightEdge", &EnvironmentController::pathRightEdge);

    // Registered by name alone, with no fields or methods.
    registry.Type<TouchPanel>("TouchPanel");

    // The five sliders and five labels pair up by name, one pair for each tunable offset or angle.
    // ChangeValue takes the number of the value as a float: 1 means upwardDistance, 3 means
    // rotationXValue. CornerFollowSystem returns a routine, which the crowd starts on the camera
    // itself at a corner.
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
        .Method("CornerFollowSystem", &CameraMovement::CornerFollowSystem)
        .Method("SetShopPos", &CameraMovement::SetShopPos)
        .Method("ChangeValue", &CameraMovement::ChangeValue);
}

}  // namespace hl
