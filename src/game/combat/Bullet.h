#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hl {

class RigidBody;

// One shot. Flies along its forward direction at its type's speed (the grenade, type 5, from a
// launch impulse instead), is hit-tested by what it touches (they call SpawnExplosion), shows
// its type's explosion, leaves lava (types 4, 7) and goes back to its pool on a hit or when its
// life time ends. The sniper bullet (type 9) passes through three hits and stops at the fourth.
class Bullet final : public Component {
    // Read with bulletType every frame: kept in the component's first bytes, which the update
    // loop fetches ahead.
    ObjectRef<RigidBody> body_;

  public:
    static constexpr float kSpeed = 30;        // [wu/s]
    static constexpr float kSniperSpeed = 85;  // [wu/s]
    static constexpr float kLifeTime = 3;      // [s]
    static constexpr float kGrenadeLifeTime = 4;
    static constexpr int kGrenade = 5;
    static constexpr int kSniper = 9;

    ObjectRef<GameObject> lavaGroundPrefab;   // left by types 4 and 7
    ObjectRef<GameObject> bulletTrail;        // cloned onto a type 9 bullet at each activation
    ObjectRef<GameObject> explosionParticle;  // types 2 and 4-8
    int bulletType = 0;                       // [0-9] pool index and behaviour
    int destroyCounter = 0;                   // hits counted by a sniper bullet
    bool isPooled = false;                    // already back in its pool
    RoutineHandle poolCor;                    // the life timer

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // A hit: effect and lava by type, then back to the pool (a sniper bullet only at its fourth).
    void SpawnExplosion();
    // Back to bulletPool[bulletType], hidden; a second call before the next activation does
    // nothing, so a bullet enters its pool list once however many hits arrive in one step.
    void SendToPool();
    // Leaves the trail clone (second child) behind to fade for 0.6 s.
    void SniperBulletDestroy();
    Routine PoolingSystem(float time);

    // Life time of a bullet type [s].
    static float LifeTime(int type) { return type == kGrenade ? kGrenadeLifeTime : kLifeTime; }

  private:
    void ShowExplosion();
    void LeaveLava();
};

}  // namespace hl
