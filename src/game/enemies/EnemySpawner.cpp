/*
 * Feeds zombies into the level, keeps their speed matched to their distance from the crowd and
 * decides when the level is won. StartSpawn starts two routines that share enemyList: one tops it
 * up to a cap that grows with the crowd, the other reads distances from it and writes speeds back.
 * Packs and collected zombies join the same list, so they fill places under the cap and must also
 * be gone before a win. RemoveEnemy takes zombies out again, and SetFinishSettings ends the
 * spawning.
 */
#include "game/enemies/EnemySpawner.h"

#include <algorithm>

#include "game/combat/PoolController.h"
#include "game/crowd/CharacterParent.h"
#include "game/flow/LevelController.h"
#include "game/flow/RemoteConfigManager.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace hl {

namespace {

// Matches by id and erases every match, so a zombie listed twice is gone after one call.
void Forget(std::vector<ObjectRef<GameObject>>& list, const GameObject* enemy) {
    if (!enemy) return;
    const ObjectId id = enemy->Id();
    std::erase_if(list, [id](const ObjectRef<GameObject>& e) { return e.Id() == id; });
}

}  // namespace

void EnemySpawner::Awake() {
    instance = this;
}

void EnemySpawner::Update() {
    if (!isMove) return;
    Transform* t = transform();
    t->Translate(t->forward() * (kAdvanceSpeed * Time::deltaTime));
}

void EnemySpawner::StartSpawn() {
    isMove = true;
    // A difficulty of 0 would stop every zombie; keep the last sound value then.
    if (RemoteConfigManager* rc = RemoteConfigManager::Instance)
        if (rc->gameDifficulty > 0) gameDifficulty = rc->gameDifficulty;
    // A second start must not run the routines twice.
    StopRoutine(spawnSystemCor);
    StopRoutine(distanceControlSystemCor);
    spawnSystemCor = StartRoutine(EnemySpawnSystem());
    distanceControlSystemCor = StartRoutine(DistanceControlSystem());
}

// The limits are cumulative and must rise in the order tested; a kind's share is the gap to the
// limit before it. With 5, 10, 12 and 30, a draw of 11 fails the first two tests and gives a boss,
// while 30 or more gives a normal zombie.
EnemyType EnemySpawner::DrawKind(float r, float ninjaPercent, float bomberPercent,
                                 float bossPercent, float bigEnemyPercent) {
    if (r < ninjaPercent) return EnemyType::Ninja;
    if (r < bomberPercent) return EnemyType::Bomber;
    if (r < bossPercent) return EnemyType::Boss;
    if (r < bigEnemyPercent) return EnemyType::Big;
    return EnemyType::Normal;
}

// Up to kCrowdBreakPoint members the configured cap and wait apply unchanged. Above it both scale
// with the crowd: for 60 members, a maximum of 10 and a rate of 0.6, the cap is 60 / 20 * 10 = 30
// before clamping and the wait is 0.6 / 20 = 0.03 s.
EnemySpawner::SpawnPace EnemySpawner::PaceFor(int characterCount, int maxEnemyCount,
                                              float enemySpawnRate) {
    SpawnPace pace{maxEnemyCount, enemySpawnRate};
    if (characterCount > kCrowdBreakPoint) {
        const float n = static_cast<float>(characterCount);
        const int grown = static_cast<int>(n / 20.0f * static_cast<float>(maxEnemyCount));
        pace.cap = std::clamp(grown, kMinGrownCap, kMaxGrownCap);
        pace.wait = enemySpawnRate / (n / 3.0f);
    }
    return pace;
}

Routine EnemySpawner::EnemySpawnSystem() {
    for (;;) {
        const CharacterParent* crowd = CharacterParent::instance;
        // Worked out anew on each pass, so a change in crowd size counts once the current wait is
        // over. A missing crowd is treated as 0 members.
        const SpawnPace pace =
            PaceFor(crowd ? crowd->characterCount : 0, maxEnemyCount, enemySpawnRate);
        if (static_cast<int>(enemyList.size()) < pace.cap) SpawnEnemy();
        // Never spin within one frame on a zero or negative rate.
        if (pace.wait > 0)
            co_await Wait(pace.wait);
        else
            co_await NextFrame();
    }
}

// Prefers a pooled zombie and instantiates a template only when the pool gives none. The enum
// value indexes both, so enemyPrefabs must follow the order of EnemyType. If neither source
// delivers, nothing is listed and the next pass draws afresh.
void EnemySpawner::SpawnEnemy() {
    const float r = Random::Range(0.0f, kDrawRange);
    const EnemyType kind = DrawKind(r, ninjaPercent, bomberPercent, bossPercent, bigEnemyPercent);
    const int index = static_cast<int>(kind);
    Transform* here = transform();
    const Vector3 position = here->position();
    const Quaternion rotation = here->rotation();

    GameObject* zombie = nullptr;
    if (PoolController* pools = PoolController::instance) zombie = pools->GetZombie(index);
    if (zombie) {
        // A bridge zombie keeps its suicide flag in the pool; here it would die on the first
        // ground without reporting and stay listed for good, blocking the win.
        if (Enemy* enemy = zombie->GetComponent<Enemy>()) enemy->isSuicide = false;
        // Placed before SetActive, so whatever runs on activation already finds the zombie at the
        // spawner.
        zombie->transform().SetPosition(position);
        zombie->transform().SetRotation(rotation);
        zombie->SetActive(true);  // its activation brings it back to life
    } else {
        const GameObject* prefab = enemyPrefabs[static_cast<size_t>(index)];
        Scene* scene = gameObject()->scene();
        if (!prefab || !scene) return;
        zombie = scene->Instantiate(*prefab, position, rotation);
        if (!zombie) return;
    }

    // Choosing between two widths crowds the middle: half the draws stay within 2 units and half
    // of the others land there too, about three quarters in all.
    const float halfWidth = Random::Range(0, 2) == 0 ? 4.0f : 2.0f;
    zombie->transform().Translate(here->right() * Random::Range(-halfWidth, halfWidth));

    enemyList.emplace_back(zombie);
    myEnemiesList.emplace_back(zombie);
    if (Enemy* enemy = zombie->GetComponent<Enemy>())
        enemy->SetDefaults(enemyLifeCount, enemySpeed, true, true);
}

Routine EnemySpawner::DistanceControlSystem() {
    for (;;) {
        // Waiting comes first in the loop, so the continue below cannot spin within one frame.
        co_await Wait(kDistanceInterval);
        const CharacterParent* crowd = CharacterParent::instance;
        if (enemyList.empty() || !crowd) continue;
        const float k = static_cast<float>(crowd->characterCount) / 6.0f;
        const Vector3 crowdPos = crowd->transform()->position();
        const size_t count = std::min(enemyList.size(), static_cast<size_t>(kDistanceEntries));
        // Entries are tried in list order, and the first one inside a band sets the speed for all
        // and ends the scan. For 30 members k is 5, so the bands end at 14, 16 and 17.5 units.
        // With distances 20 and 15 the first entry sets 9 and the second then sets 7, both times
        // gameDifficulty.
        for (size_t i = 0; i < count; ++i) {
            const GameObject* zombie = enemyList[i];
            if (!zombie) continue;
            const float d = glm::distance(crowdPos, zombie->transform().position());
            if (d < k + 9) {
                enemySpeed = 6 * gameDifficulty;
                SetNewSpeed();
                break;
            }
            if (d < k + 11) {
                enemySpeed = 7 * gameDifficulty;
                SetNewSpeed();
                break;
            }
            if (d < k + 12.5f) {
                enemySpeed = 8 * gameDifficulty;
                SetNewSpeed();
                break;
            }
            enemySpeed = 9 * gameDifficulty;
            SetNewSpeed();
        }
    }
}

// Starts from enemySpeed for each zombie, so repeated calls do not compound the factors: at 8 a
// ninja gets 10.4 and a bomber 10.
void EnemySpawner::SetNewSpeed() {
    for (const ObjectRef<GameObject>& entry : enemyList) {
        const GameObject* zombie = entry;
        Enemy* enemy = zombie ? zombie->GetComponent<Enemy>() : nullptr;
        if (!enemy) continue;
        float speed = enemySpeed;
        if (enemy->enemyType == EnemyType::Ninja) speed *= 1.3f;
        if (enemy->enemyType == EnemyType::Bomber) speed *= 1.25f;
        enemy->speed = speed;
    }
}

// The zombie must leave the lists before the test, or the last one would block its own win. While
// the crowd is still moving an empty list means only a gap between spawns, so it does not win.
void EnemySpawner::RemoveEnemy(GameObject* enemy) {
    Forget(myEnemiesList, enemy);
    Forget(enemyList, enemy);
    const CharacterParent* crowd = CharacterParent::instance;
    if (!enemyList.empty() || !crowd || crowd->isMoving) return;
    if (LevelController* level = LevelController::instance) level->LevelSuccess();
}

void EnemySpawner::ResetAnimations() {
    for (const ObjectRef<GameObject>& entry : enemyList) {
        const GameObject* zombie = entry;
        if (Enemy* enemy = zombie ? zombie->GetComponent<Enemy>() : nullptr) enemy->SetFinish();
    }
}

void EnemySpawner::SetFinishSettings() {
    // Only spawning stops here; DistanceControlSystem keeps setting the speed of the zombies that
    // remain.
    StopRoutine(spawnSystemCor);
    for (const ObjectRef<GameObject>& entry : enemyList) {
        const GameObject* zombie = entry;
        if (Enemy* enemy = zombie ? zombie->GetComponent<Enemy>() : nullptr)
            enemy->isPoolable = false;
    }
    // Nobody is left to fight: with spawning stopped no death would ever come to win the
    // level, which would wait at the finish for ever.
    const CharacterParent* crowd = CharacterParent::instance.get();
    if (enemyList.empty() && (!crowd || !crowd->isMoving))
        if (LevelController* level = LevelController::instance.get()) level->LevelSuccess();
}

void EnemySpawner::AddOldEnemies(const std::vector<ObjectRef<GameObject>>& oldEnemies) {
    // Copied first: the caller may hand over this very list.
    const std::vector<ObjectRef<GameObject>> taken = oldEnemies;
    // Goes into enemyList alone, unlike a zombie the spawner makes, which is entered in
    // myEnemiesList too.
    enemyList.insert(enemyList.end(), taken.begin(), taken.end());
}

// Takes in a zombie that already exists: it is turned to the spawner's facing, listed like a
// spawned one and given the current life and speed. Its position is left as it is, and the cap is
// not checked.
void EnemySpawner::AddCollectableEnemy(GameObject* go) {
    if (!go) return;
    go->transform().SetRotation(transform()->rotation());
    enemyList.emplace_back(go);
    myEnemiesList.emplace_back(go);
    if (Enemy* enemy = go->GetComponent<Enemy>())
        enemy->SetDefaults(enemyLifeCount, enemySpeed, false, true);
}

}  // namespace hl
