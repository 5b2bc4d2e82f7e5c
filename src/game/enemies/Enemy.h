#pragma once
#include <cstddef>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenHandle.h"

namespace hl {

class Animator;
class RigidBody;
class MeshRenderer;

// Index of a zombie kind in the main spawner's templates and in the zombie pools.
enum class EnemyType : int { Normal = 0, Big = 1, Boss = 2, Bomber = 3, Ninja = 4 };

// One zombie. Runs along its facing or chases, turns at corners, walks to the enemy finish point
// and hunts the nearest member there; takes bullet and burning-ground damage with a life cap tied
// to the crowd's size; a boss may roll a shield and a helmet, a bomber blows up on contact, a
// ninja dashes. Dies by Die (reported, pooled), TruckDie (reported, kept), SuicideDie (not
// reported, destroyed) or a pit drop; a pooled zombie comes back to life on its next activation.
class Enemy final : public Component {
  public:
    static constexpr float kStuckInterval = 3.5f;  // [s] between two stuck checks
    static constexpr float kStuckDistance = 3;     // [wu] less than this in one interval: stuck
    static constexpr float kShieldBreakLife = 35;  // a boss's shield breaks at or below this life
    static constexpr float kFinishSpeed = 7;       // [wu/s] finish walk and hunt
    static constexpr float kDashSpeed = 30;        // [wu/s]
    static constexpr float kBlastRadius = 2;       // [wu]
    static constexpr float kCrowdWaitInterval = 0.25f;  // [s] a finish zombie looks for the crowd

    EnemyType enemyType = EnemyType::Normal;
    Color lifeColor{1, 1, 1, 1};
    Color deathColor{0.3f, 0.3f, 0.3f, 1};
    int enemyLevel = 1;  // life multiplier; a boss adds 50 (shield) and 20 (helmet)
    float speed = 7;     // [wu/s]
    bool isBoss = false;
    bool isSuicide = false;  // set by the bridge: touching "Ground" ends it
    ObjectRef<GameObject> headArmor;
    ObjectRef<GameObject> chestArmor;
    ObjectRef<GameObject> shield;  // its renderer has at least three materials; the third flashes
    ObjectRef<GameObject> brokenShield;   // effect template
    ObjectRef<GameObject> bombExplosion;  // effect template
    ObjectRef<GameObject> bombObject;
    ObjectRef<GameObject> blueSlash;  // effect template
    ObjectRef<RigidBody> enemyRB;     // cached in Awake
    ObjectRef<Animator> enemyAC;      // cached in Awake
    Color armorBaseColor{1, 1, 1, 1};
    Color blinkColor{0.65f, 0.65f, 0.65f, 1};
    int maxLife = 6;
    float life = 6;
    float gameDifficulty = 1;  // divisor of bullet damage, from the remote values
    bool isDie = false;
    bool isPooled = false;
    bool isPoolable = true;
    bool isMoving = false;
    bool isFinishArrived = false;
    bool isFinished = false;  // the level was lost: frozen, cannot die
    bool isDashActive = false;
    bool isPlayerChasing = false;
    bool isShied = false;
    ObjectRef<Transform> chaseTarget;
    Vector3 defaultScale{0, 0, 0};
    Vector3 lastCheckPos{0, 0, 0};
    RoutineHandle posDebugSystemCor;
    RoutineHandle reposSystemCor;
    RoutineHandle ninjaDashSystemCor;
    TweenHandle reposTween;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    void SetDefaults(int _life, float _speed, bool isAnimated, bool _isMoving);
    void Die();
    void TruckDie();
    void SuicideDie();
    void DisablePooling();

    // Movement and special moves.
    void SetSpeed(float newSpeed);
    void SetChaseTarget(Transform* _chaseTarget);
    void SetKinematicDefaults();
    void SetFinish();
    void EnablePositionDebug();
    void NinjaDash();

    // Damage dealt by one bullet of a type before the difficulty divisor: 2 sniper, 4 grenade.
    static float BulletDamage(int bulletType);
    // The highest life a zombie keeps after a hit: level * ceil(members / 10).
    static int LifeCap(int enemyLevel, int characterCount);

    Routine PositionDebugSystem();
    Routine RePosSytem();
    Routine NinjaDashSystem();
    Routine PoolingSystem();
    Routine DropPoolDieSystem();
    // At the enemy finish point before the crowd has stopped at the finish: idles until it has,
    // then hunts.
    Routine WaitForCrowdSystem();

  private:
    void SetTypeSettings();
    void TakeDamage(float damage);
    void CheckArmorDamage();
    void BomberExplosion();
    void ContactWithMember(GameObject& member);
    void FinishPathMovement();
    void MoveFinishTarget();
    // Death steps shared by Die and TruckDie (all but pooling).
    bool DieCommon();
    void SetBodyColor(const Color& color);
    // Armour flash of one material: to blinkColor and back to armorBaseColor.
    void Flash(MeshRenderer& renderer, size_t index);
    // Tells the balance tally, when there is one, that a trap caught this zombie.
    void Tally(GameObject& trapPart);

    bool isShotNow_ = false;  // the death under way comes from the crowd's fire
};

}  // namespace hl
