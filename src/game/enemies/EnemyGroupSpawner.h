#pragma once
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hl {

// A pack of zombies standing idle at one place on the track, made one frame after the pack's
// first frame. Once the crowd comes within kReleaseDistance the living ones start running along
// the pack's facing and are handed to the main spawner, so that they count for the win; the
// ones shot dead while waiting are left out.
class EnemyGroupSpawner final : public Component {
  public:
    static constexpr float kReleaseDistance = 30;   // [wu] pack to crowd
    static constexpr float kWatchInterval = 1;      // [s] between two distance checks
    static constexpr float kDrawRange = 150;        // kinds are drawn on [0, 150)
    static constexpr float kScatter = 2;            // [wu] around the pack's centre
    static constexpr float kWaitingRadius = 0.4f;   // [wu] agent radius while idle
    static constexpr float kRunningRadius = 0.15f;  // [wu] agent radius once released

    // Templates: 0 normal, 1 big, 2 boss.
    std::array<ObjectRef<GameObject>, 3> enemyPrefabs;
    std::vector<ObjectRef<GameObject>> enemyList;      // every zombie the pack made
    std::vector<ObjectRef<GameObject>> myEnemiesList;  // handed to the main spawner
    float bigEnemyPercent = 0;  // a draw below this (and not below bossPercent) is big
    float bossPercent = 0;      // a draw below this is a boss
    float enemySpeed = 7;       // [wu/s]
    int maxEnemyCount = 6;
    int enemyLifeCount = 3;  // the life passed to Enemy::SetDefaults
    bool isReleased = false;
    RoutineHandle spawnSystemCor;

    void Start() override;

    // Starts the creation routine and the distance watch.
    void StartSpawn();

    // Template index for a draw a in [0, 150): 2 boss, 1 big, 0 normal.
    static int DrawIndex(int a, float bossPercent, float bigEnemyPercent);

    Routine KinematicEnemySpawnSystem();
    Routine CheckPlayerDistance();

  private:
    void Release();
};

}  // namespace hl
