#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace hl {

class Collider;

// Zombies waiting on a bridge, one per standing place drawn at random. The first crowd member
// (physics layer 7) to enter the bridge's trigger volume sets them off, once: one after another
// they leap in an arc towards a point kTargetBehind units behind that member, each dying where
// it lands unless it hits a member first. They never count for the win.
class EnemyBridgeSystem final : public Component {
  public:
    static constexpr int kTriggerLayer = 7;      // the crowd's members
    static constexpr float kTargetBehind = 6;    // [wu] behind the member that set it off
    static constexpr float kScatter = 0.5f;      // [wu] around each standing place
    static constexpr float kAgentRadius = 0.5f;  // [wu]
    static constexpr float kLeapForward = 5.6f;  // [wu/s]
    static constexpr float kLeapUp = 4.5f;       // [wu/s]
    static constexpr float kMinLeapGap = 0.05f;  // [s] between two zombies
    static constexpr float kMaxLeapGap = 0.1f;   // [s]
    static constexpr int kLife = 2;              // passed to Enemy::SetDefaults
    static constexpr float kSpeed = 6;           // [wu/s]

    ObjectRef<GameObject> enemyPrefab;
    std::vector<ObjectRef<Transform>> enemySpawnT;  // standing places, each used once
    int spawnCount = 3;                             // [1, number of standing places]
    std::vector<ObjectRef<GameObject>> enemyList;   // run state, in creation order
    bool isSuicide = false;                         // set off

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    Routine KinematicEnemySpawnSystem();
    Routine SuicideSystem(Vector3 targetPos);
};

}  // namespace hl
