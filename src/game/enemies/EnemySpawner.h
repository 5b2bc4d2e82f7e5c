#pragma once
#include <array>
#include <vector>

#include "game/enemies/Enemy.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hl {

// One per straight stretch of track. Once started it advances along its facing and releases
// zombies at its position, of a kind drawn against four thresholds, at a rate and up to a count
// that grow with the crowd; once a second it sets every listed zombie's speed from how close the
// leading ones are to the crowd. The death of its last listed zombie after the crowd stopped at
// the finish wins the level. The spawner in charge is `instance`; zombies report to it.
class EnemySpawner final : public Component {
  public:
    static inline ObjectRef<EnemySpawner> instance;

    static constexpr float kAdvanceSpeed = 5;    // [wu/s] along the spawner's forward
    static constexpr float kDrawRange = 150;     // kinds are drawn on [0, 150]
    static constexpr int kCrowdBreakPoint = 18;  // above this many members the cap/wait grow
    static constexpr int kMinGrownCap = 20;      // clamps of the grown cap
    static constexpr int kMaxGrownCap = 120;
    static constexpr int kDistanceEntries = 15;    // leading entries measured per pass
    static constexpr float kDistanceInterval = 1;  // [s]

    std::array<ObjectRef<GameObject>, 5> enemyPrefabs;  // templates indexed by EnemyType
    std::vector<ObjectRef<GameObject>> enemyList;       // living zombies this spawner answers for
    std::vector<ObjectRef<GameObject>> myEnemiesList;   // the ones it created itself
    float enemySpawnRate = 1;   // [s] between spawns while the crowd has at most 18 members
    float enemySpeed = 7;       // [wu/s] given to new zombies; then set by the distance control
    float bigEnemyPercent = 0;  // thresholds on the one 0-150 draw, tested ninja first
    float bossPercent = 0;
    float bomberPercent = 0;
    float ninjaPercent = 0;
    int maxEnemyCount = 10;  // spawning pauses at this many listed zombies (crowd of at most 18)
    int enemyLifeCount = 3;  // the life passed to Enemy::SetDefaults
    bool isMove = false;
    float gameDifficulty = 1;
    RoutineHandle spawnSystemCor;
    RoutineHandle distanceControlSystemCor;

    void Awake() override;
    void Update() override;

    // Called on the first spawner by the start of the game and on each later one at a corner.
    void StartSpawn();
    // A dead zombie leaves the lists; with the list empty and the crowd stopped the level is won.
    void RemoveEnemy(GameObject* enemy);
    // The level was lost: every listed zombie stops and idles.
    void ResetAnimations();
    // The crowd reached the finish: no more spawning, listed zombies stay as corpses.
    void SetFinishSettings();
    // Takes over the living zombies of the previous spawner or of a released group.
    void AddOldEnemies(const std::vector<ObjectRef<GameObject>>& oldEnemies);
    // Adopts the zombie that took a collectable character's place.
    void AddCollectableEnemy(GameObject* go);

    // The kind for a draw r in [0, 150]: ninja, bomber, boss, big below their thresholds in
    // that order, normal otherwise.
    static EnemyType DrawKind(float r, float ninjaPercent, float bomberPercent, float bossPercent,
                              float bigEnemyPercent);
    struct SpawnPace {
        int cap;     // listed zombies at which spawning pauses
        float wait;  // [s] between two spawn passes
    };
    // Cap and wait for a crowd of characterCount members.
    static SpawnPace PaceFor(int characterCount, int maxEnemyCount, float enemySpawnRate);

    Routine EnemySpawnSystem();
    Routine DistanceControlSystem();

  private:
    void SpawnEnemy();
    void SetNewSpeed();
};

}  // namespace hl
