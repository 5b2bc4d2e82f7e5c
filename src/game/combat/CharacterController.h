#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace hl {

class Animator;
class AnimationPlayer;
class Gun;
class NavMeshAgent;

// One member of the player's crowd. Holds one of its gun slots, fires it in a timed routine
// while the crowd runs (a fan of three with gun 1, thrown grenades with gun 5, faster on a boss),
// swaps guns with a short scale animation, dies on obstacles (blood, haptic pulse, back to the
// character pool; a boss is destroyed and replaced by bossLevel + 2 members), is thrown up by
// jump pads, regroups, and at the finish walks a navigation path to its point and fires there.
class CharacterController final : public Component {
  public:
    static constexpr int kFanGun = 1;
    static constexpr int kGrenadeGun = 5;
    static constexpr float kFinishSpeed = 7;    // [wu/s] along the finish path
    static constexpr float kSwapTime = 0.15f;   // [s] each half of the gun swap
    static constexpr float kJumpForce = 400;    // upward force for one physics step
    static constexpr float kBloodLifeTime = 2;  // [s]

    bool isBoss = false;
    ObjectRef<NavMeshAgent> playerAgent;  // looked up on the first frame
    ObjectRef<Animator> charAC;
    // Plays the "Throw" clip whose event calls ThrowGrenade at the release moment; optional.
    ObjectRef<AnimationPlayer> throwAnimation;
    ObjectRef<GameObject> bloodParticle;
    std::vector<ObjectRef<GameObject>> bossArmors;  // hidden in the template; at least three
    std::vector<ObjectRef<Gun>> guns;               // index = gun index
    ObjectRef<Gun> activeGun;                       // null until the first gun is set
    bool isDie = false;
    bool isReunion = false;
    bool isFinishSystem = false;
    bool isFireSystem = false;
    RoutineHandle fireSystemCor;
    std::vector<Vector3> finishPath;  // corners to the finish point
    int finishCornerCounter = 0;
    int activeGunIndex = 0;
    int bossLevel = 0;         // 0, 1 or 2
    float gameDifficulty = 1;  // fire-interval factor from the remote values [> 0]

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    void StartSystem(int gunIndex, bool isScaleAnimation);
    // Takes gun gunIndex (animated swap or at once) and starts firing unless a firing routine
    // was started before (StopFireSystem keeps it so).
    void SetFireSystem(int gunIndex, bool isScaleAnimation);
    // The animated swap alone: no animation parameter, no firing.
    void SetDefaultGun(int gunIndex);
    void StopFireSystem();
    void Reunion(bool status);
    void FinishMovement(Transform* targetT);
    void FinishPathMovement();
    void SetBossStatus(int _bossLevel);
    // The throw animation's release moment.
    void ThrowGrenade();
    void Die();

    Routine FireSystem();

    // Base interval between two shots [s] for a gun of fireRate shots per minute, before the
    // per-shot jitter: gameDifficulty * (60 / fireRate) / m, m = bossLevel + 2 on a boss, else 1.
    float FireMultiplier() const { return isBoss ? static_cast<float>(bossLevel + 2) : 1.0f; }

    // Its object's agent, looked up once and kept.
    NavMeshAgent* Agent();

  private:
    bool SelectGun(int gunIndex, int& oldIndex);
    void AnimatedSwap(int oldIndex);
    void ShowGunAt(int index);
    void SetRunTrigger(int gunIndex);
    void SetTrigger(const std::string& name);
    void Fire();
    void SpawnBullet(Gun& gun, const Vector3& position, const Quaternion& rotation,
                     bool resetVelocity);

    bool fireSystemCorSet_ = false;  // a firing routine was stored (and not cleared by death)
};

}  // namespace hl
