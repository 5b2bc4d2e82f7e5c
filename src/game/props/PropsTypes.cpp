/*
 * Registers the traps and props with a TypeRegistry, pairing a string name with each type and,
 * through member pointers, with the fields and methods it exposes. The strings are independent of
 * the C++ identifiers: renaming a member leaves its registered name as it was, and a new member
 * stays unknown to the registry until it is added here.
 */
#include "game/props/PropsTypes.h"

#include "game/props/FPSDisplay.h"
#include "game/props/FireWall.h"
#include "game/props/FirewallGun.h"
#include "game/props/FirewallSystem.h"
#include "game/props/FixDepthForAndroid.h"
#include "game/props/GravityController.h"
#include "game/props/MetalBall.h"
#include "game/props/MovingObstacle.h"
#include "game/props/PEDestoryTimed.h"
#include "game/props/PlatformButton.h"
#include "game/props/PoolSystem.h"
#include "game/props/RotateObject.h"
#include "game/props/SpikePoolSystem.h"
#include "platform/core/Reflect.h"
#include "platform/physics/RigidBody.h"

namespace hl {

void RegisterPropsTypes(TypeRegistry& registry) {
    // A new PoolType value needs an entry here as well as in the enum.
    registry.Enum<PoolType>("PoolType",
                            {{"LavaPool", PoolType::LavaPool}, {"SpikePool", PoolType::SpikePool}});

    registry.Type<PlatformButton>("PlatformButton")
        .Field("isActivated", &PlatformButton::isActivated)
        .Field("buttonEvent", &PlatformButton::buttonEvent);

    // Running state such as currentDropCount and isOpened is listed beside the settings; the
    // private doors_, which holds tween handles, is not.
    registry.Type<PoolSystem>("PoolSystem")
        .Field("poolType", &PoolSystem::poolType)
        .Field("frontDoor", &PoolSystem::frontDoor)
        .Field("rearDoor", &PoolSystem::rearDoor)
        .Field("buttonObject", &PoolSystem::buttonObject)
        .Field("maxDropCount", &PoolSystem::maxDropCount)
        .Field("currentDropCount", &PoolSystem::currentDropCount)
        .Field("isOpened", &PoolSystem::isOpened)
        .Method("OpenPool", &PoolSystem::OpenPool)
        .Method("ClosePool", &PoolSystem::ClosePool)
        .Method("DropEnemy", &PoolSystem::DropEnemy);

    // The same names as PoolSystem except poolType, since these doors have one way of moving.
    registry.Type<SpikePoolSystem>("SpikePoolSystem")
        .Field("frontDoor", &SpikePoolSystem::frontDoor)
        .Field("rearDoor", &SpikePoolSystem::rearDoor)
        .Field("buttonObject", &SpikePoolSystem::buttonObject)
        .Field("maxDropCount", &SpikePoolSystem::maxDropCount)
        .Field("currentDropCount", &SpikePoolSystem::currentDropCount)
        .Field("isOpened", &SpikePoolSystem::isOpened)
        .Method("OpenPool", &SpikePoolSystem::OpenPool)
        .Method("ClosePool", &SpikePoolSystem::ClosePool)
        .Method("DropEnemy", &SpikePoolSystem::DropEnemy);

    // With fireTimer preset to 0.5 and firePeriod 1, the first automatic shot comes about half a
    // second sooner.
    registry.Type<FirewallGun>("FirewallGun")
        .Field("isFireOn", &FirewallGun::isFireOn)
        .Field("firePeriod", &FirewallGun::firePeriod)
        .Field("projectileSpeed", &FirewallGun::projectileSpeed)
        .Field("projectile", &FirewallGun::projectile)
        .Field("fireTransform", &FirewallGun::fireTransform)
        .Field("fireTimer", &FirewallGun::fireTimer)
        .Method("Fire", &FirewallGun::Fire);

    // fireSystemCor is left out, being a handle to a running coroutine. FireSystem does not look
    // at isEnabled itself; that check sits in EnableSystem.
    registry.Type<FirewallSystem>("FirewallSystem")
        .Field("buttonObject", &FirewallSystem::buttonObject)
        .Field("isEnabled", &FirewallSystem::isEnabled)
        .Method("EnableSystem", &FirewallSystem::EnableSystem)
        .Method("FireSystem", &FirewallSystem::FireSystem);

    // FireAll is static and takes a root, so just the member Fire gets a name.
    registry.Type<FireWall>("FireWall").Method("Fire", &FireWall::Fire);

    // A value given to ballRB lasts until Start, which overwrites it with the body found on the
    // same object.
    registry.Type<MetalBall>("MetalBall")
        .Field("ballSpeed", &MetalBall::ballSpeed)
        .Field("rotateSpeed", &MetalBall::rotateSpeed)
        .Field("ballMesh", &MetalBall::ballMesh)
        .Field("ballRB", &MetalBall::ballRB);

    // targetPos is likewise overwritten, by each MovingSystem call that finds its obstacle and end
    // point.
    registry.Type<MovingObstacle>("MovingObstacle")
        .Field("obstacleObject", &MovingObstacle::obstacleObject)
        .Field("leftT", &MovingObstacle::leftT)
        .Field("rightT", &MovingObstacle::rightT)
        .Field("isGoingRight", &MovingObstacle::isGoingRight)
        .Field("targetPos", &MovingObstacle::targetPos)
        .Method("MovingSystem", &MovingObstacle::MovingSystem);

    registry.Type<RotateObject>("RotateObject")
        .Field("rotateVector", &RotateObject::rotateVector)
        .Field("rotateSpeed", &RotateObject::rotateSpeed);

    // This class, PEDestoryTimed and GravityController are empty, so their type names are all
    // there is to register.
    registry.Type<FixDepthForAndroid>("FixDepthForAndroid");
    registry.Type<FPSDisplay>("FPSDisplay").Field("deltaTime", &FPSDisplay::deltaTime);
    registry.Type<PEDestoryTimed>("PEDestoryTimed");
    registry.Type<GravityController>("GravityController");
}

}  // namespace hl
