/*
 * Runs one member of the crowd: its gun, its firing, its reactions to what it touches, its walk to
 * the finish and its death. SetFireSystem picks the gun and starts the FireSystem routine, which
 * reads activeGun anew for each shot, so a gun change needs no restart. Shots come from the bullet
 * pool, or are created when the pool has none. Once FinishMovement sets isFinishSystem, tweens
 * move the member instead of its nav agent, and firing starts again on arrival. Die returns
 * ordinary members to their own pool.
 */
#include "game/combat/CharacterController.h"

#include "game/combat/Bullet.h"
#include "game/combat/Gun.h"
#include "game/combat/PoolController.h"
#include "game/crowd/CharacterParent.h"
#include "game/flow/RemoteConfigManager.h"
#include "game/props/TrapTally.h"
#include "game/services/KestovaManager.h"
#include "game/services/SFXMenager.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Animator.h"
#include "platform/tween/Tween.h"
#include "platform/ui/AnimationPlayer.h"

namespace hl {

namespace {
constexpr float kGunSmall = 0.1f;
constexpr float kThrowScale = 1.5f;
constexpr float kThrowScaleTime = 0.3f;
constexpr float kFanSpacing = 0.2f;  // [wu] between the fan's bullets
constexpr float kFanYaw = 5;         // [deg] between the fan's bullets
constexpr float kReunionSpeed = 4;
constexpr float kRunSpeed = 3.5f;

Vector3 Uniform(float v) {
    return Vector3(v, v, v);
}
}  // namespace

void CharacterController::Awake() {
    playerAgent = GetComponent<NavMeshAgent>();
}

void CharacterController::Start() {
    finishPath.clear();
    // A non-positive factor would fire every frame; such a value is a configuration slip.
    if (RemoteConfigManager* remote = RemoteConfigManager::Instance.get())
        gameDifficulty = remote->gameDifficulty > 0 ? remote->gameDifficulty : 1.0f;
    playerAgent = GetComponent<NavMeshAgent>();
}

// Die hides an ordinary member instead of destroying it, so a reused one has to be made mortal
// again here.
void CharacterController::OnEnable() {
    isDie = false;
}

NavMeshAgent* CharacterController::Agent() {
    if (!playerAgent) playerAgent = GetComponent<NavMeshAgent>();
    return playerAgent.get();
}

void CharacterController::Update() {
    if (isFinishSystem) return;
    // Always faces the crowd's direction.
    Transform* t = transform();
    if (t->localRotation() != math::Identity()) t->SetLocalRotation(math::Identity());
    if (isReunion) {
        NavMeshAgent* agent = Agent();
        Transform* parent = t->parent();
        // Set again each frame, so the member keeps heading for the parent when that moves.
        if (agent && agent->enabled() && parent) agent->SetDestination(parent->position());
    }
}

void CharacterController::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    if (go->CompareTag("Obstacle") || go->CompareTag("MetallBall")) {
        // Tested here as well as in Die, because the sound and the tally come first: a member
        // touching two obstacles must be counted once.
        if (!isDie) {
            if (SFXMenager* sfx = SFXMenager::instance) sfx->PlayTrapDeathSound();
            if (TrapTally* tally = TrapTally::Of(*go)) tally->MemberLost(*go);
        }
        Die();
    } else if (go->CompareTag("Jumper")) {
        RigidBody* rb = GetComponent<RigidBody>();
        // The agent goes off first, as it would fight the jump for the member's position. The body
        // has to stop being kinematic before the force can act on it, and clearing the velocity
        // keeps earlier motion out of the jump.
        if (NavMeshAgent* agent = Agent()) agent->SetEnabled(false);
        if (rb) {
            rb->isKinematic = false;
            rb->velocity = Vector3(0, 0, 0);
            rb->AddForce(Vector3(0, kJumpForce, 0), ForceMode::Force);
        }
    } else if (go->CompareTag("Ground")) {
        if (RigidBody* rb = GetComponent<RigidBody>()) {
            rb->isKinematic = true;
            rb->velocity = Vector3(0, 0, 0);
        }
        // The finish walk is a tween; an agent switched on under it would fight it.
        if (!isFinishSystem)
            if (NavMeshAgent* agent = Agent()) agent->SetEnabled(true);
    }
}

// ---- guns ------------------------------------------------------------------------------------

bool CharacterController::SelectGun(int gunIndex, int& oldIndex) {
    // A bad index changes nothing and leaves oldIndex as it was. This updates just the records;
    // callers swap the visible models, for which they need the old index. An empty slot is
    // accepted and makes activeGun null.
    if (gunIndex < 0 || gunIndex >= static_cast<int>(guns.size())) return false;
    oldIndex = activeGunIndex;
    activeGunIndex = gunIndex;
    activeGun = guns[gunIndex].get();
    return true;
}

static GameObject* GunObjectAt(const std::vector<ObjectRef<Gun>>& guns, int index) {
    // Null for a bad index, an empty slot or a gun without a model, so callers handle all three
    // alike.
    if (index < 0 || index >= static_cast<int>(guns.size())) return nullptr;
    Gun* gun = guns[index].get();
    return gun ? gun->gunObject.get() : nullptr;
}

void CharacterController::ShowGunAt(int index) {
    GameObject* model = GunObjectAt(guns, index);
    if (!model) return;
    model->SetActive(true);
    model->transform().SetLocalScale(Uniform(kGunSmall));
    Tween::Scale(model->transform(), Uniform(1), kSwapTime).SetEase(Ease::Linear);
}

// Works in two steps, each kSwapTime long: the old model shrinks and is hidden, then the new one
// grows. With no old model the first step is skipped. Choosing the gun already in hand makes it
// shrink and grow back.
void CharacterController::AnimatedSwap(int oldIndex) {
    GameObject* old = GunObjectAt(guns, oldIndex);
    if (!old) {
        ShowGunAt(activeGunIndex);
        return;
    }
    ObjectRef<CharacterController> self(this);
    ObjectRef<GameObject> oldRef(old);
    Tween::Scale(old->transform(), Uniform(kGunSmall), kSwapTime)
        .SetEase(Ease::Linear)
        .OnComplete([self, oldRef] {
            if (GameObject* o = oldRef.get()) o->SetActive(false);
            // The gun in hand now, which a later swap may have changed meanwhile.
            if (CharacterController* c = self.get()) c->ShowGunAt(c->activeGunIndex);
        });
}

void CharacterController::SetTrigger(const std::string& name) {
    if (Animator* ac = charAC.get()) ac->SetTrigger(name);
}

void CharacterController::SetRunTrigger(int gunIndex) {
    SetTrigger(gunIndex == 6 || gunIndex == 8 ? "isShuriken" : "isRun");
}

void CharacterController::SetDefaultGun(int gunIndex) {
    int old = 0;
    if (SelectGun(gunIndex, old)) AnimatedSwap(old);
}

void CharacterController::SetFireSystem(int gunIndex, bool isScaleAnimation) {
    int old = 0;
    if (!SelectGun(gunIndex, old)) return;
    SetRunTrigger(gunIndex);
    if (isScaleAnimation) {
        AnimatedSwap(old);
    } else {
        // Hiding comes before showing, because both may be the same model when the gun doesn't
        // change. ShowGunAt still grows the new one, so this path skips just the shrinking.
        if (GameObject* o = GunObjectAt(guns, old)) o->SetActive(false);
        ShowGunAt(activeGunIndex);
    }
    // Starts the loop once; later calls merely change the gun it reads. An inactive member leaves
    // the flag unset, so a later call can still start it.
    if (!fireSystemCorSet_ && gameObject()->activeInHierarchy()) {
        fireSystemCor = StartRoutine(FireSystem());
        fireSystemCorSet_ = true;
    }
}

void CharacterController::StartSystem(int gunIndex, bool isScaleAnimation) {
    SetRunTrigger(gunIndex);
    SetFireSystem(gunIndex, isScaleAnimation);
}

void CharacterController::StopFireSystem() {
    // With the flag left set, firing comes back in two ways: at the end of the finish walk, or
    // through SetFireSystem after Die has cleared the flag.
    if (!fireSystemCorSet_) return;
    isFireSystem = false;
    SetTrigger("isIdle");
    // The handle stays stored: later gun changes do not restart firing.
    StopRoutine(fireSystemCor);
}

// ---- firing ----------------------------------------------------------------------------------

Routine CharacterController::FireSystem() {
    isFireSystem = true;
    if (Animator* ac = charAC.get()) ac->speed = 1;
    // Spreads the members' first shots.
    co_await Wait(Random::Range(-0.2f, 0.2f));
    while (isFireSystem) {
        Fire();
        const Gun* gun = activeGun.get();
        // A missing gun or a rate of zero or less counts as 60 shots a minute, which also avoids a
        // division by zero.
        const float rate = gun && gun->fireRate > 0 ? static_cast<float>(gun->fireRate) : 60.0f;
        const float r = Random::Range(-0.15f, 0.15f);
        // At fireRate 120 with both factors at 1, the wait is 60 / 120 = 0.5 s give or take 0.15,
        // so 0.35 to 0.65 s. The rate has to stay below 400 for the sum to be above zero whatever
        // r is.
        co_await Wait(gameDifficulty * ((r + 60.0f / rate) / FireMultiplier()));
    }
}

void CharacterController::Fire() {
    Gun* gun = activeGun.get();
    if (!gun) return;
    if (SFXMenager* sfx = SFXMenager::instance) sfx->PlayShotSound(activeGunIndex);
    Transform* self = transform();
    const Vector3 muzzle = gun->bulletSpawnT ? gun->bulletSpawnT->position() : self->position();
    if (activeGunIndex == kGrenadeGun) {
        // The throw animation releases the grenade (ThrowGrenade).
        if (GameObject* model = gun->gunObject.get()) {
            // ThrowGrenade hid the model when the last grenade left the hand, so it is shown again
            // and grows for the next throw.
            model->SetActive(true);
            model->transform().SetLocalScale(Uniform(kGunSmall));
            Tween::Scale(model->transform(), Uniform(kThrowScale), kThrowScaleTime);
        }
        SetTrigger("isThrow");
        // One random speed for both animations keeps the body and the throw in step.
        const float speed = Random::Range(1.2f, 1.5f);
        if (Animator* ac = charAC.get()) ac->speed = speed;
        if (AnimationPlayer* throwing = throwAnimation.get()) {
            throwing->speed = speed;
            throwing->Play("Throw");
        }
    } else if (activeGunIndex == kFanGun) {
        const Vector3 right = self->right();
        const Vector3 euler = self->eulerAngles();
        for (int k = 0; k < 3; ++k) {
            // Gives -1, 0 and 1, so the bullets start 0.2 apart along the member's right and are
            // turned by -5, 0 and 5 degrees.
            const float side = static_cast<float>(k - 1);
            const Quaternion rotation =
                math::Euler(Vector3(euler.x, euler.y + kFanYaw * side, euler.z));
            SpawnBullet(*gun, muzzle + right * (kFanSpacing * side), rotation, true);
        }
    } else {
        SpawnBullet(*gun, muzzle, self->rotation(), false);
    }
}

static int BulletTypeOf(const GameObject& prefab) {
    const Bullet* b = prefab.GetComponent<Bullet>();
    return b ? b->bulletType : 0;
}

void CharacterController::SpawnBullet(Gun& gun, const Vector3& position, const Quaternion& rotation,
                                      bool resetVelocity) {
    GameObject* prefab = gun.bulletPrefab.get();
    if (!prefab) return;
    PoolController* pool = PoolController::instance.get();
    GameObject* go = pool ? pool->GetBullet(BulletTypeOf(*prefab)) : nullptr;
    if (!go) {
        gameObject()->scene()->Instantiate(*prefab, position, rotation);
        return;
    }
    // Position and rotation come before SetActive, which runs Bullet::OnEnable and starts the
    // flight. The collider is switched on whatever state the last flight left it in.
    go->transform().SetPositionAndRotation(position, rotation);
    if (resetVelocity)
        if (RigidBody* rb = go->GetComponent<RigidBody>()) rb->velocity = Vector3(0, 0, 0);
    if (Collider* col = go->GetComponent<Collider>()) col->SetEnabled(true);
    go->SetActive(true);
}

void CharacterController::ThrowGrenade() {
    Gun* gun = activeGun.get();
    if (!gun) return;
    GameObject* prefab = gun->bulletPrefab.get();
    if (!prefab) return;
    GameObject* model = gun->gunObject.get();
    if (model) model->SetActive(false);
    // The grenade starts where the model was held; a hidden model still has its transform. Without
    // a model it starts at the member's own position.
    const Vector3 at = model ? model->transform().position() : transform()->position();
    const Quaternion self = transform()->rotation();
    PoolController* pool = PoolController::instance.get();
    GameObject* go = pool ? pool->GetBullet(BulletTypeOf(*prefab)) : nullptr;
    if (!go) {
        const Quaternion held = model ? model->transform().rotation() : self;
        // Creating the clone already runs Bullet::OnEnable, which throws it along the crowd's
        // heading if there is a crowd, so turning it afterwards changes how it faces and not that
        // throw.
        if (GameObject* clone = gameObject()->scene()->Instantiate(*prefab, at, held))
            clone->transform().SetRotation(self);
        return;
    }
    go->transform().SetPositionAndRotation(at, self);
    if (Collider* col = go->GetComponent<Collider>()) col->SetEnabled(true);
    go->SetActive(true);
}

// ---- crowd calls -----------------------------------------------------------------------------

void CharacterController::Reunion(bool status) {
    // While isReunion is set, Update steers the member to its parent at the higher speed. Ending
    // it has to drop the path too, or the agent would go on to the last destination.
    if (isFinishSystem) return;
    isReunion = status;
    NavMeshAgent* agent = Agent();
    if (!agent) return;
    if (status) {
        agent->speed = kReunionSpeed;
    } else {
        agent->speed = kRunSpeed;
        agent->ResetPath();
    }
}

void CharacterController::FinishMovement(Transform* targetT) {
    // Stopped, not cleared: the walk's end starts a new one.
    if (fireSystemCorSet_) StopRoutine(fireSystemCor);
    // From here on Update and Reunion do nothing, and touching the ground no longer switches the
    // agent back on.
    isFinishSystem = true;
    finishPath.clear();
    // Without a target the path stays empty, so FinishPathMovement goes straight to its arrival
    // step and the member fires from where it stands.
    if (targetT) {
        const Vector3 from = transform()->position();
        const Vector3 to = targetT->position();
        gameObject()->scene()->System<NavWorld>().CalculatePath(from, to, finishPath);
        // No way over the mesh: walk straight to the point.
        if (finishPath.empty()) finishPath.push_back(to);
    }
    if (NavMeshAgent* agent = Agent()) agent->SetEnabled(false);
    FinishPathMovement();
}

// Walks one corner per call and calls itself again from the tween's end. With two corners the
// counter goes from 0 to 1, which starts the second tween, then to 2, which runs arrive. The
// callbacks hold an ObjectRef, as the member may be gone before a tween ends.
void CharacterController::FinishPathMovement() {
    const int corners = static_cast<int>(finishPath.size());
    ObjectRef<CharacterController> self(this);
    auto arrive = [self] {
        CharacterController* c = self.get();
        if (!c) return;
        if (c->activeGunIndex != kGrenadeGun) c->SetTrigger("isIdleFire");
        if (c->gameObject()->activeInHierarchy()) {
            c->fireSystemCor = c->StartRoutine(c->FireSystem());
            c->fireSystemCorSet_ = true;
        }
    };
    if (finishCornerCounter >= corners) {
        arrive();
        return;
    }
    const Vector3 corner = finishPath[finishCornerCounter];
    // Time is distance over speed, so the pace is the same on short and long stretches.
    const float d = glm::length(corner - transform()->position());
    Tween::Move(*transform(), corner, d / kFinishSpeed)
        .SetEase(Ease::Linear)
        .OnComplete([self, arrive] {
            CharacterController* c = self.get();
            if (!c) return;
            ++c->finishCornerCounter;
            if (c->finishCornerCounter < static_cast<int>(c->finishPath.size()))
                c->FinishPathMovement();
            else
                arrive();
        });
}

void CharacterController::SetBossStatus(int _bossLevel) {
    if (_bossLevel == bossLevel) return;
    bossLevel = _bossLevel;
    // Level 1 shows the first 2 pieces, level 2 the first 3 and other levels none, within the size
    // of bossArmors. Pieces already shown are not hidden by a later change.
    const int shown = bossLevel == 1 ? 2 : bossLevel == 2 ? 3 : 0;
    for (int i = 0; i < shown && i < static_cast<int>(bossArmors.size()); ++i)
        if (GameObject* armor = bossArmors[i].get()) armor->SetActive(true);
}

// ---- death -----------------------------------------------------------------------------------

void CharacterController::Die() {
    // Several hits can reach a member before it is gone; without this it would enter characterPool
    // more than once.
    if (isDie) return;
    isDie = true;
    Scene* scene = gameObject()->scene();
    if (GameObject* blood = bloodParticle.get()) {
        GameObject* b =
            scene->Instantiate(*blood, transform()->position(), blood->transform().localRotation());
        if (b) scene->Destroy(b, kBloodLifeTime);
    }
    CharacterParent* crowd = CharacterParent::instance.get();
    if (crowd) {
        crowd->CheckReunion();
        crowd->RemovePlayer(this);
    }
    if (KestovaManager* k = KestovaManager::instance.get()) k->VibrationType(VibrateTypes::Light);
    if (fireSystemCorSet_) {
        StopRoutine(fireSystemCor);
        // Cleared so that SetFireSystem can start a new loop when the member is reused.
        fireSystemCorSet_ = false;
    }
    if (isBoss) {
        // Bosses are not pooled: ordinary members take their place.
        crowd = CharacterParent::instance.get();
        // Started on the crowd because this object is destroyed on the next line and can't carry
        // the routine. A level 1 boss passes 3, a level 2 boss 4.
        if (crowd) crowd->StartRoutine(crowd->CharacterSpawner(bossLevel + 2, false));
        scene->Destroy(gameObject());
        return;
    }
    if (PoolController* pool = PoolController::instance.get())
        pool->characterPool.push_back(gameObject());
    gameObject()->SetActive(false);
}

}  // namespace hl
