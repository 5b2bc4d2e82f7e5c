/*
 * Drives a shot from the moment it is shown until it returns to its pool. OnEnable resets the
 * state and starts the life timer, Update keeps up the speed, and the flight ends through
 * SpawnExplosion after a hit or through PoolingSystem when time runs out. Both lead to SendToPool,
 * where isPooled keeps a bullet from being listed twice.
 */
#include "game/combat/Bullet.h"

#include "game/combat/ExplosionPooler.h"
#include "game/combat/PoolController.h"
#include "game/crowd/CharacterParent.h"
#include "game/services/SFXMenager.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/TrailRenderer.h"
#include "platform/tween/Tween.h"

namespace hl {

namespace {
constexpr float kLavaHeight = 0.2f;
constexpr float kLavaStay = 1;       // [s] before it shrinks
constexpr float kLavaShrink = 0.3f;  // [s]
constexpr float kTrailFade = 0.6f;   // [s] a detached sniper trail stays
constexpr float kGrenadeForward = 18;
constexpr float kGrenadeUp = 2;

bool LeavesLava(int type) {
    return type == 4 || type == 7;
}
bool HasExplosion(int type) {
    return type == 2 || (type >= 4 && type <= 8);
}
// The rocket and the grenade go off with a bang; the other effects are splashes.
bool Bangs(int type) {
    return type == 2 || type == Bullet::kGrenade;
}
}  // namespace

void Bullet::Awake() {
    body_ = GetComponent<RigidBody>();
}

// Runs on creation from the template and each time a pooled bullet is shown again.
void Bullet::OnEnable() {
    destroyCounter = 0;
    isPooled = false;
    float life = LifeTime(bulletType);
    if (bulletType == kGrenade) {
        // Thrown along the crowd's heading, whatever way the grenade itself faces.
        Vector3 forward = transform()->forward();
        if (CharacterParent* crowd = CharacterParent::instance.get())
            forward = crowd->transform()->forward();
        // An impulse adds to the velocity already there, so the throw depends on SendToPool having
        // left the body at rest.
        if (RigidBody* rb = body_.get())
            rb->AddForce(forward * kGrenadeForward + Vector3(0, kGrenadeUp, 0), ForceMode::Impulse);
    }
    poolCor = StartRoutine(PoolingSystem(life));
    // A new clone is needed each time, because SniperBulletDestroy detaches the last one and
    // destroys it.
    if (bulletType == kSniper && bulletTrail)
        gameObject()->scene()->Instantiate(*bulletTrail, transform());
}

void Bullet::Update() {
    if (bulletType == kGrenade) return;
    RigidBody* rb = body_.get();
    if (!rb) return;
    const float s = bulletType == kSniper ? kSniperSpeed : kSpeed;
    const Vector3 f = transform()->forward();
    // Just the horizontal part is forced; the vertical velocity stays with the physics.
    rb->velocity = Vector3(f.x * s, rb->velocity.y, f.z * s);
}

void Bullet::OnTriggerEnter(Collider& other) {
    if (LeavesLava(bulletType) && other.gameObject()->CompareTag("Ground")) SpawnExplosion();
}

void Bullet::SpawnExplosion() {
    // A bullet already back in its pool has been used up.
    if (isPooled) return;
    if (bulletType == kSniper) {
        // Hits 1 to 3 end here and the bullet flies on; the fourth makes the counter 4 and retires
        // it.
        if (++destroyCounter < 4) return;
        SniperBulletDestroy();
    } else if (HasExplosion(bulletType)) {
        ShowExplosion();
        if (Bangs(bulletType))
            if (SFXMenager* sfx = SFXMenager::instance) sfx->PlayExplosionSound();
    }
    if (LeavesLava(bulletType)) LeaveLava();
    // A timer left running could cut short the next flight: after a hit at 1 s and reuse at 2 s,
    // it would retire the bullet at 3 s, one second into its new life.
    if (poolCor) poolCor.Stop();
    poolCor = RoutineHandle();
    SendToPool();
}

void Bullet::ShowExplosion() {
    const Vector3 at = transform()->position();
    // The effect's up direction points backwards (-z).
    const Quaternion rotation = math::Euler(Vector3(-90, 0, 0));
    GameObject* effect = nullptr;
    if (PoolController* pool = PoolController::instance.get())
        effect = pool->GetBulletExplosion(bulletType);
    if (effect) {
        // Placed before it is activated, so that it doesn't start at the spot of its last use.
        effect->transform().SetPositionAndRotation(at, rotation);
        effect->SetActive(true);
    } else if (GameObject* prefab = explosionParticle.get()) {
        effect = gameObject()->scene()->Instantiate(*prefab, at, rotation);
    }
    if (!effect) return;
    if (!effect->GetComponent<ExplosionPooler>())
        effect->AddComponent<ExplosionPooler>()->bulletType = bulletType;
}

void Bullet::LeaveLava() {
    GameObject* prefab = lavaGroundPrefab.get();
    if (!prefab) return;
    const Vector3 at = transform()->position();
    GameObject* lava = gameObject()->scene()->Instantiate(*prefab, Vector3(at.x, kLavaHeight, at.z),
                                                          math::Identity());
    if (!lava) return;
    ObjectRef<GameObject> ref(lava);
    // The patch is gone after 1 + 0.3 = 1.3 s. The callback holds an ObjectRef, as the patch may
    // have been destroyed by then.
    Tween::Scale(lava->transform(), Vector3(0, 0, 0), kLavaShrink)
        .SetDelay(kLavaStay)
        .OnComplete([ref] {
            if (GameObject* go = ref.get()) Destroy(go);
        });
}

void Bullet::SendToPool() {
    if (isPooled) return;
    isPooled = true;
    if (RigidBody* rb = body_.get()) rb->velocity = Vector3(0, 0, 0);
    // A bullet with a type outside the pool's range is still hidden below, but not listed for
    // reuse.
    if (PoolController* pool = PoolController::instance.get())
        if (bulletType >= 0 && bulletType < PoolController::kBulletTypes)
            pool->bulletPool[bulletType].push_back(gameObject());
    // A reused bullet must not draw a streak from where it was retired.
    for (TrailRenderer* trail : gameObject()->GetComponentsInChildren<TrailRenderer>(true))
        trail->Clear();
    gameObject()->SetActive(false);
}

// Has to run before SendToPool, which would clear the trail and hide it with the bullet. With
// fewer than two children there is no trail to detach.
void Bullet::SniperBulletDestroy() {
    Transform* self = transform();
    if (self->childCount() < 2) return;
    Transform* trailT = self->GetChild(1);
    trailT->SetParent(nullptr, true);
    if (auto* trail = trailT->gameObject()->GetComponent<TrailRenderer>()) trail->emitting = false;
    Destroy(trailT->gameObject(), kTrailFade);
}

Routine Bullet::PoolingSystem(float time) {
    // Running out of time shows no explosion and leaves no lava. At 30 wu/s a plain bullet covers
    // about 90 wu by then, a sniper's at 85 about 255.
    co_await Wait(time);
    if (isPooled) co_return;
    if (bulletType == kSniper) SniperBulletDestroy();
    SendToPool();
}

}  // namespace hl
