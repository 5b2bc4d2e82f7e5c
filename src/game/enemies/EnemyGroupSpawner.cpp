/*
 * Builds a pack of idle zombies, watches how near the crowd is and sets the pack running. Start
 * launches two routines side by side: one fills enemyList and myEnemiesList with the same zombies,
 * the other polls the distance and calls Release. Release strikes the zombies that no longer wait
 * from myEnemiesList, starts the others and passes that list to EnemySpawner.
 */
#include "game/enemies/EnemyGroupSpawner.h"

#include "game/crowd/CharacterParent.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/KinematicEnemySpawnSystem.h"
#include "game/props/TrapTally.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMeshAgent.h"

namespace hl {

// The boss limit is tested first, so both limits count from 0 and the big share is only the gap
// between them. With limits 15 and 45, draws 0 to 14 give 2, 15 to 44 give 1 and the rest give 0.
// A big limit not above the boss limit yields no big zombies.
int EnemyGroupSpawner::DrawIndex(int a, float boss, float big) {
    const float r = static_cast<float>(a);
    if (r < boss) return 2;
    if (r < big) return 1;
    return 0;
}

void EnemyGroupSpawner::Start() {
    StartSpawn();
}

void EnemyGroupSpawner::StartSpawn() {
    spawnSystemCor = StartRoutine(KinematicEnemySpawnSystem());
    StartRoutine(CheckPlayerDistance());
}

Routine EnemyGroupSpawner::KinematicEnemySpawnSystem() {
    co_await NextFrame();
    Transform* self = transform();
    for (int n = 0; n < maxEnemyCount; ++n) {
        const int index =
            DrawIndex(Random::Range(0, static_cast<int>(kDrawRange)), bossPercent, bigEnemyPercent);
        GameObject* prefab = enemyPrefabs[static_cast<size_t>(index)].get();
        // A missing template costs the pack one zombie, as the loop does not draw again.
        if (!prefab) continue;
        Enemy* enemy = SpawnSetPieceEnemy(*prefab, *self);
        if (!enemy) continue;
        Transform* t = enemy->transform();
        t->SetRotation(self->rotation());
        const Vector3 u = Random::onUnitSphere();
        t->Translate(Vector3(kScatter * u.x, 0, kScatter * u.z));
        enemyList.emplace_back(enemy->gameObject());
        myEnemiesList.emplace_back(enemy->gameObject());
        if (auto* agent = enemy->GetComponent<NavMeshAgent>()) agent->radius = kWaitingRadius;
        enemy->SetDefaults(enemyLifeCount, enemySpeed, true, false);
        enemy->SetKinematicDefaults();
    }
}

Routine EnemyGroupSpawner::CheckPlayerDistance() {
    for (;;) {
        CharacterParent* crowd = CharacterParent::instance.get();
        if (crowd && glm::distance(transform()->position(), crowd->transform()->position()) <
                         kReleaseDistance) {
            Release();
            co_await Wait(kWatchInterval);
            co_return;
        }
        co_await Wait(kWatchInterval);
    }
}

void EnemyGroupSpawner::Release() {
    isReleased = true;
    CharacterParent* crowd = CharacterParent::instance.get();
    Transform* target = crowd ? crowd->transform() : nullptr;
    // The loop below erases from myEnemiesList, so it walks a copy.
    const std::vector<ObjectRef<GameObject>> copy = myEnemiesList;
    for (const ObjectRef<GameObject>& ref : copy) {
        GameObject* go = ref.get();
        Enemy* enemy = go ? go->GetComponent<Enemy>() : nullptr;
        // One shot dead while waiting may be running again by now, taken from the pool by a
        // spawner: it is not the group's any more.
        if (!enemy || enemy->isDie || enemy->isMoving) {
            // With a null go this erases every entry whose object is gone, not just the current
            // one.
            std::erase_if(myEnemiesList,
                          [go](const ObjectRef<GameObject>& r) { return r.get() == go; });
            continue;
        }
        if (auto* agent = go->GetComponent<NavMeshAgent>()) agent->radius = kRunningRadius;
        enemy->SetChaseTarget(target);
        enemy->EnablePositionDebug();
        if (TrapTally* tally = TrapTally::Of(*go))
            tally->Released(TrapTally::SetPiece::Pack, *enemy);
    }
    // Handed over after the loop, when only zombies just set running are left in the list; from
    // here on they hold back the spawner's win test.
    if (EnemySpawner* spawner = EnemySpawner::instance.get()) spawner->AddOldEnemies(myEnemiesList);
}

}  // namespace hl
