/*
 * Describes the zombie classes to the type registry: one enum, then six component types with their
 * fields and some of their methods. Each entry pairs a text name with a member pointer, so that
 * the registry can reach the member by name. The two are separate: renaming a member in C++ stops
 * its pointer from compiling but leaves the text as it was, and whatever looks the member up by
 * that text depends on it.
 */
#include "game/enemies/EnemiesTypes.h"

#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBridgeSystem.h"
#include "game/enemies/EnemyGroupSpawner.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/EnemyTruckController.h"
#include "game/enemies/HitFeedback.h"
#include "platform/core/Reflect.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Animator.h"

namespace hl {

// A member absent from these lists still works in C++; the registry just does not know it. Giving
// a registered method an overload makes its plain pointer ambiguous here.
void RegisterEnemiesTypes(TypeRegistry& registry) {
    // Enemy.cpp uses the numeric value of an EnemyType as the index into the zombie pools, so
    // changing the enum's values moves zombies to other pools even though these names stay the
    // same.
    registry.Enum<EnemyType>("EnemyType", {{"Normal", EnemyType::Normal},
                                           {"Big", EnemyType::Big},
                                           {"Boss", EnemyType::Boss},
                                           {"Bomber", EnemyType::Bomber},
                                           {"Ninja", EnemyType::Ninja}});

    // Only settings are listed. Enemy looks for this component on its own object and calls Hit and
    // Killed directly; a zombie without it skips those calls.
    registry.Type<HitFeedback>("HitFeedback")
        .Field("flashColor", &HitFeedback::flashColor)
        .Field("flashTime", &HitFeedback::flashTime)
        .Field("deathBurst", &HitFeedback::deathBurst)
        .Field("burstLife", &HitFeedback::burstLife)
        .Field("burstHeight", &HitFeedback::burstHeight);

    // Settings and run state stand side by side, and some values set from outside do not last:
    // Awake replaces enemyRB and enemyAC, Start replaces gameDifficulty when a RemoteConfigManager
    // exists, and a boss takes armorBaseColor from its head armour. SetDefaults replaces speed,
    // isMoving, maxLife and life. It keeps a defaultScale that is not zero, since zero means not
    // yet recorded. The routine handles, the slide tween and the shot flag are not registered.
    registry.Type<Enemy>("Enemy")
        .Field("enemyType", &Enemy::enemyType)
        .Field("lifeColor", &Enemy::lifeColor)
        .Field("deathColor", &Enemy::deathColor)
        .Field("enemyLevel", &Enemy::enemyLevel)
        .Field("speed", &Enemy::speed)
        .Field("isBoss", &Enemy::isBoss)
        .Field("isSuicide", &Enemy::isSuicide)
        .Field("headArmor", &Enemy::headArmor)
        .Field("chestArmor", &Enemy::chestArmor)
        .Field("shield", &Enemy::shield)
        .Field("brokenShield", &Enemy::brokenShield)
        .Field("bombExplosion", &Enemy::bombExplosion)
        .Field("bombObject", &Enemy::bombObject)
        .Field("blueSlash", &Enemy::blueSlash)
        .Field("enemyRB", &Enemy::enemyRB)
        .Field("enemyAC", &Enemy::enemyAC)
        .Field("armorBaseColor", &Enemy::armorBaseColor)
        .Field("blinkColor", &Enemy::blinkColor)
        .Field("maxLife", &Enemy::maxLife)
        .Field("life", &Enemy::life)
        .Field("gameDifficulty", &Enemy::gameDifficulty)
        .Field("isDie", &Enemy::isDie)
        .Field("isPooled", &Enemy::isPooled)
        .Field("isPoolable", &Enemy::isPoolable)
        .Field("isMoving", &Enemy::isMoving)
        .Field("isFinishArrived", &Enemy::isFinishArrived)
        .Field("isFinished", &Enemy::isFinished)
        .Field("isDashActive", &Enemy::isDashActive)
        .Field("isPlayerChasing", &Enemy::isPlayerChasing)
        .Field("isShied", &Enemy::isShied)
        .Field("chaseTarget", &Enemy::chaseTarget)
        .Field("defaultScale", &Enemy::defaultScale)
        .Field("lastCheckPos", &Enemy::lastCheckPos)
        .Method("SetDefaults", &Enemy::SetDefaults)
        .Method("Die", &Enemy::Die)
        .Method("TruckDie", &Enemy::TruckDie)
        .Method("SuicideDie", &Enemy::SuicideDie)
        .Method("DisablePooling", &Enemy::DisablePooling)
        .Method("SetSpeed", &Enemy::SetSpeed)
        .Method("SetChaseTarget", &Enemy::SetChaseTarget)
        .Method("SetKinematicDefaults", &Enemy::SetKinematicDefaults)
        .Method("SetFinish", &Enemy::SetFinish)
        .Method("EnablePositionDebug", &Enemy::EnablePositionDebug)
        .Method("NinjaDash", &Enemy::NinjaDash);

    // Enemy calls RemoveEnemy directly in every death that goes through DieCommon. The percent
    // fields cover the four kinds other than Normal, which has no field of its own.
    registry.Type<EnemySpawner>("EnemySpawner")
        .Field("enemyPrefabs", &EnemySpawner::enemyPrefabs)
        .Field("enemyList", &EnemySpawner::enemyList)
        .Field("myEnemiesList", &EnemySpawner::myEnemiesList)
        .Field("enemySpawnRate", &EnemySpawner::enemySpawnRate)
        .Field("enemySpeed", &EnemySpawner::enemySpeed)
        .Field("bigEnemyPercent", &EnemySpawner::bigEnemyPercent)
        .Field("bossPercent", &EnemySpawner::bossPercent)
        .Field("bomberPercent", &EnemySpawner::bomberPercent)
        .Field("ninjaPercent", &EnemySpawner::ninjaPercent)
        .Field("maxEnemyCount", &EnemySpawner::maxEnemyCount)
        .Field("enemyLifeCount", &EnemySpawner::enemyLifeCount)
        .Field("isMove", &EnemySpawner::isMove)
        .Field("gameDifficulty", &EnemySpawner::gameDifficulty)
        .Method("StartSpawn", &EnemySpawner::StartSpawn)
        .Method("RemoveEnemy", &EnemySpawner::RemoveEnemy)
        .Method("ResetAnimations", &EnemySpawner::ResetAnimations)
        .Method("SetFinishSettings", &EnemySpawner::SetFinishSettings)
        .Method("AddCollectableEnemy", &EnemySpawner::AddCollectableEnemy)
        .Method("AddOldEnemies", &EnemySpawner::AddOldEnemies);

    // Many names match those of EnemySpawner, but the pointers bind to this class, so a field
    // added to one list does not appear in the other. Bombers and ninjas have no percent field
    // here.
    registry.Type<EnemyGroupSpawner>("EnemyGroupSpawner")
        .Field("enemyPrefabs", &EnemyGroupSpawner::enemyPrefabs)
        .Field("enemyList", &EnemyGroupSpawner::enemyList)
        .Field("myEnemiesList", &EnemyGroupSpawner::myEnemiesList)
        .Field("bigEnemyPercent", &EnemyGroupSpawner::bigEnemyPercent)
        .Field("bossPercent", &EnemyGroupSpawner::bossPercent)
        .Field("enemySpeed", &EnemyGroupSpawner::enemySpeed)
        .Field("maxEnemyCount", &EnemyGroupSpawner::maxEnemyCount)
        .Field("enemyLifeCount", &EnemyGroupSpawner::enemyLifeCount)
        .Field("isReleased", &EnemyGroupSpawner::isReleased)
        .Method("StartSpawn", &EnemyGroupSpawner::StartSpawn);

    // Of the types registered here, this one alone lists Start as a method, so it can also be
    // reached by name.
    registry.Type<EnemyBridgeSystem>("EnemyBridgeSystem")
        .Field("enemyPrefab", &EnemyBridgeSystem::enemyPrefab)
        .Field("enemySpawnT", &EnemyBridgeSystem::enemySpawnT)
        .Field("spawnCount", &EnemyBridgeSystem::spawnCount)
        .Field("enemyList", &EnemyBridgeSystem::enemyList)
        .Field("isSuicide", &EnemyBridgeSystem::isSuicide)
        // Its first frame: a new list and, one frame later, its zombies.
        .Method("Start", &EnemyBridgeSystem::Start);

    // The truck's life and isDie are separate from those of Enemy. A zombie has its own TruckDie
    // for the case where the truck is shot down.
    registry.Type<EnemyTruckController>("EnemyTruckController")
        .Field("enemyPrefab", &EnemyTruckController::enemyPrefab)
        .Field("enemySpawnT", &EnemyTruckController::enemySpawnT)
        .Field("enemyJumpT", &EnemyTruckController::enemyJumpT)
        .Field("spawnCount", &EnemyTruckController::spawnCount)
        .Field("enemyList", &EnemyTruckController::enemyList)
        .Field("isSuicide", &EnemyTruckController::isSuicide)
        .Field("explosionParticle", &EnemyTruckController::explosionParticle)
        .Field("leftTrail", &EnemyTruckController::leftTrail)
        .Field("rightTrail", &EnemyTruckController::rightTrail)
        .Field("gameDifficulty", &EnemyTruckController::gameDifficulty)
        .Field("life", &EnemyTruckController::life)
        .Field("isDie", &EnemyTruckController::isDie)
        .Method("OpenSkidMarks", &EnemyTruckController::OpenSkidMarks)
        .Method("Die", &EnemyTruckController::Die);
}

}  // namespace hl
