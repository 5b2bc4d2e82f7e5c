#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace hl {

class Collider;
class MeshRenderer;

// A truck with zombies on its bed, hidden until the crowd's trigger shows it. It drives
// kDriveDistance along its facing in kDriveTime, skids round in two turns and drops its riders,
// which jump to their landing places and run at the crowd. While it drives it can be shot
// (the body flashes on every hit); destroyed, it stops where it is, its riders die on the bed,
// and its parent object goes kRemoveDelay later. Once the riders are off it is immune.
//
// The truck's body renderer is on its first child. The skid's turn angles are set against the
// set-piece's parent object, so the truck keeps its look whichever way the track runs there.
class EnemyTruckController final : public Component {
  public:
    static constexpr float kDriveDistance = 60;          // [wu]
    static constexpr float kDriveTime = 3;               // [s]
    static constexpr float kSkidMarksDelay = 2.5f;       // [s] after the truck is shown
    static constexpr float kSkidTurnTime = 0.5f;         // [s]
    static constexpr float kSettleTime = 0.25f;          // [s]
    static constexpr float kRemoveDelay = 5;             // [s] after its death
    static constexpr float kRiderHeight = 1;             // [wu] above the truck's origin
    static constexpr float kAgentRadius = 0.5f;          // [wu]
    static constexpr float kJumpPower = 3;               // [wu]
    static constexpr float kJumpTime = 0.7f;             // [s]
    static constexpr float kRiderTurnTime = 0.5f;        // [s]
    static constexpr float kRiderSpeed = 9;              // [wu/s] once landed
    static constexpr float kFlashTime = 0.05f;           // [s] each half of a hit flash
    static inline const Vector3 kSkidTurn{0, 120, -25};  // [deg] against the parent
    static inline const Vector3 kSettled{0, 120, 0};
    static inline const Vector3 kRiderFacing{0, 180, 0};
    static inline const Color kBodyColor{215 / 255.0f, 215 / 255.0f, 215 / 255.0f, 1};
    static inline const Color kFlashColor{1, 1, 1, 1};
    static inline const Color kWreckColor{51 / 255.0f, 51 / 255.0f, 51 / 255.0f, 1};

    ObjectRef<GameObject> enemyPrefab;
    std::vector<ObjectRef<Transform>> enemySpawnT;  // bed places, each used once
    std::vector<ObjectRef<Transform>> enemyJumpT;   // landing places, each used once
    int spawnCount = 3;                             // at most the bed places and the landing places
    std::vector<ObjectRef<GameObject>> enemyList;   // run state: riders in creation order
    bool isSuicide = false;                         // riders released: immune from now on
    ObjectRef<ParticleSystem> explosionParticle;
    ObjectRef<TrailRenderer> leftTrail;
    ObjectRef<TrailRenderer> rightTrail;
    float gameDifficulty = 1;  // divisor of bullet damage
    float life = 50;
    bool isDie = false;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    void OpenSkidMarks();
    void Die();

    // Damage of one hit before the difficulty divisor: 4 for a grenade, 1 otherwise.
    static float HitDamage(int bulletType);

    Routine KinematicEnemySpawnSystem();

  private:
    MeshRenderer* Body() const;
    void Drive();
    void ReleaseRiders();
    void Flash();
    Vector3 AgainstParent(const Vector3& euler) const;
};

}  // namespace hl
