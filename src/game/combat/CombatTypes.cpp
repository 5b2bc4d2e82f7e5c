#include "game/combat/CombatTypes.h"

#include "game/combat/Bullet.h"
#include "game/combat/ExplosionPooler.h"
#include "game/combat/Grenade.h"
#include "game/combat/Gun.h"
#include "game/combat/PoolController.h"
#include "platform/core/Reflect.h"

namespace hl {

void RegisterCombatTypes(TypeRegistry& registry) {
    registry.Type<PoolController>("PoolController")
        .Field("bulletPool", &PoolController::bulletPool)
        .Field("bulletExplosionPool", &PoolController::bulletExplosionPool)
        .Field("zombiePool", &PoolController::zombiePool)
        .Field("characterPool", &PoolController::characterPool);

    registry.Type<Gun>("Gun")
        .Field("gunObject", &Gun::gunObject)
        .Field("bulletPrefab", &Gun::bulletPrefab)
        .Field("bulletSpawnT", &Gun::bulletSpawnT)
        .Field("fireRate", &Gun::fireRate);

    registry.Type<Bullet>("Bullet")
        .Field("lavaGroundPrefab", &Bullet::lavaGroundPrefab)
        .Field("bulletTrail", &Bullet::bulletTrail)
        .Field("explosionParticle", &Bullet::explosionParticle)
        .Field("bulletType", &Bullet::bulletType)
        .Field("destroyCounter", &Bullet::destroyCounter)
        .Field("isPooled", &Bullet::isPooled)
        .Method("SpawnExplosion", &Bullet::SpawnExplosion)
        .Method("SendToPool", &Bullet::SendToPool)
        .Method("SniperBulletDestroy", &Bullet::SniperBulletDestroy);

    registry.Type<ExplosionPooler>("ExplosionPooler")
        .Field("bulletType", &ExplosionPooler::bulletType);

    registry.Type<Grenade>("Grenade");
}

}  // namespace hl
