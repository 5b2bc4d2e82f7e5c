/*
 * Describes the combat types to the registry: each chain names one type, then ties strings to
 * pointers to its public fields and methods. No game logic runs here and no objects are created.
 * The compiler checks each member pointer against its class but not the string beside it, so
 * renaming a member means keeping the two in step by hand.
 */
#include "game/combat/CombatTypes.h"

#include "game/combat/Bullet.h"
#include "game/combat/CharacterController.h"
#include "game/combat/ExplosionPooler.h"
#include "game/combat/Grenade.h"
#include "game/combat/Gun.h"
#include "game/combat/GunSpawner.h"
#include "game/combat/GunSystem.h"
#include "game/combat/PoolController.h"
#include "platform/core/Reflect.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Animator.h"
#include "platform/ui/AnimationPlayer.h"

namespace hl {

void RegisterCombatTypes(TypeRegistry& registry) {
    // The bullet, explosion and zombie fields are arrays with one list per type, while
    // characterPool is a single list. The getters return null for a type outside the array; code
    // that indexes the fields directly has to check the range itself.
    registry.Type<PoolController>("PoolController")
        .Field("bulletPool", &PoolController::bulletPool)
        .Field("bulletExplosionPool", &PoolController::bulletExplosionPool)
        .Field("zombiePool", &PoolController::zombiePool)
        .Field("characterPool", &PoolController::characterPool)
        .Method("GetBullet", &PoolController::GetBullet)
        .Method("GetBulletExplosion", &PoolController::GetBulletExplosion)
        .Method("GetZombie", &PoolController::GetZombie)
        .Method("GetCharacter", &PoolController::GetCharacter);

    // Data only, no methods. fireRate must stay above zero because the shot interval divides by
    // it: 120 at gameDifficulty 1 gives 0.5 s, or about 0.17 s on a boss of level 1, whose
    // multiplier is 3.
    registry.Type<Gun>("Gun")
        .Field("gunObject", &Gun::gunObject)
        .Field("bulletPrefab", &Gun::bulletPrefab)
        .Field("bulletSpawnT", &Gun::bulletSpawnT)
        .Field("fireRate", &Gun::fireRate);

    // Run state such as isDie and finishPath is listed beside the template's references. The
    // FireSystem routine, its handle and the private started flag are left out.
    registry.Type<CharacterController>("CharacterController")
        .Field("isBoss", &CharacterController::isBoss)
        .Field("playerAgent", &CharacterController::playerAgent)
        .Field("charAC", &CharacterController::charAC)
        .Field("throwAnimation", &CharacterController::throwAnimation)
        .Field("bloodParticle", &CharacterController::bloodParticle)
        .Field("bossArmors", &CharacterController::bossArmors)
        .Field("guns", &CharacterController::guns)
        .Field("activeGun", &CharacterController::activeGun)
        .Field("isDie", &CharacterController::isDie)
        .Field("isReunion", &CharacterController::isReunion)
        .Field("isFinishSystem", &CharacterController::isFinishSystem)
        .Field("isFireSystem", &CharacterController::isFireSystem)
        .Field("finishPath", &CharacterController::finishPath)
        .Field("finishCornerCounter", &CharacterController::finishCornerCounter)
        .Field("activeGunIndex", &CharacterController::activeGunIndex)
        .Field("bossLevel", &CharacterController::bossLevel)
        .Field("gameDifficulty", &CharacterController::gameDifficulty)
        .Method("StartSystem", &CharacterController::StartSystem)
        .Method("SetFireSystem", &CharacterController::SetFireSystem)
        .Method("SetDefaultGun", &CharacterController::SetDefaultGun)
        .Method("StopFireSystem", &CharacterController::StopFireSystem)
        .Method("Reunion", &CharacterController::Reunion)
        .Method("FinishMovement", &CharacterController::FinishMovement)
        .Method("FinishPathMovement", &CharacterController::FinishPathMovement)
        .Method("SetBossStatus", &CharacterController::SetBossStatus)
        .Method("ThrowGrenade", &CharacterController::ThrowGrenade)
        .Method("Die", &CharacterController::Die);

    registry.Type<Bullet>("Bullet")
        .Field("lavaGroundPrefab", &Bullet::lavaGroundPrefab)
        .Field("bulletTrail", &Bullet::bulletTrail)
        .Field("explosionParticle", &Bullet::explosionParticle)
        .Field("bulletType", &Bullet::bulletType)
        .Field("destroyCounter", &Bullet::destroyCounter)
        .Field("isPooled", &Bullet::isPooled)
        .Method("SpawnExplosion", &Bullet::SpawnExplosion)
        .Method("SendToPool", &Bullet::SendToPool)
        .Method("SniperBulletDestroy", &Bullet::SniperBulletDestroy)
        .Method("PoolingSystem", &Bullet::PoolingSystem);

    // SendToPool is not listed, since OnEnable starts it at each showing. A bulletType outside 0
    // to 9 still hides the effect but puts it in no pool.
    registry.Type<ExplosionPooler>("ExplosionPooler")
        .Field("bulletType", &ExplosionPooler::bulletType);

    registry.Type<Grenade>("Grenade");

    // spawnableIndex and newItem are filled by SpawnSystem as it runs; gunPrefabs and
    // spawnLocations are its input.
    registry.Type<GunSpawner>("GunSpawner")
        .Field("gunPrefabs", &GunSpawner::gunPrefabs)
        .Field("spawnLocations", &GunSpawner::spawnLocations)
        .Field("spawnableIndex", &GunSpawner::spawnableIndex)
        .Field("newItem", &GunSpawner::newItem);

    registry.Type<GunSystem>("GunSystem").Field("newObject", &GunSystem::newObject);
}

}  // namespace hl
