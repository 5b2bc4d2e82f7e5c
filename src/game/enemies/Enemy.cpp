/*
 * Runs one zombie from spawn to death: Update drives its body along its facing or at a chase
 * target, and trigger contacts, told apart by tag, turn, hurt, kill or redirect it. Damage goes
 * through TakeDamage to Die, and Die and TruckDie share DieCommon, whose test of isDie and
 * isFinished lets a death happen once. Die then hands a poolable zombie to PoolingSystem, and
 * OnEnable undoes the death when the object is used again. A death can end the level and destroy
 * this object, so some callers hold a reference to test afterwards.
 */
#include "game/enemies/Enemy.h"

#include <cmath>

#include "game/combat/Bullet.h"
#include "game/combat/CharacterController.h"
#include "game/combat/PoolController.h"
#include "game/crowd/CharacterParent.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/HitFeedback.h"
#include "game/flow/LevelController.h"
#include "game/flow/RemoteConfigManager.h"
#include "game/props/PoolSystem.h"
#include "game/props/TrapTally.h"
#include "game/services/KestovaManager.h"
#include "game/services/SFXMenager.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"

namespace hl {

namespace {

constexpr float kBrokenShieldLife = 2.5f;   // [s]
constexpr float kExplosionLife = 2;         // [s]
constexpr float kSlashLife = 1.5f;          // [s]
constexpr float kSuicideCorpseLife = 1.5f;  // [s]
constexpr float kFlashTime = 0.05f;         // [s] each half of an armour flash
constexpr float kCornerTurnSpeed = 6;       // [wu/s] distance to the corner's marker per second

// Yaw-only look rotation towards a point, as Euler angles.
Vector3 FlatLookEuler(const Vector3& from, const Vector3& to) {
    Vector3 dir = to - from;
    dir.y = 0;
    // Points less than 0.0001 units apart on the ground plane give no direction, and normalising a
    // zero vector would divide by zero.
    if (glm::dot(dir, dir) < 1e-8f) return Vector3(0, 0, 0);
    return math::EulerAngles(math::LookRotation(glm::normalize(dir)));
}

void KillMember(GameObject& member) {
    if (auto* cc = member.GetComponent<CharacterController>()) cc->Die();
}

void Vibrate() {
    if (KestovaManager* k = KestovaManager::instance.get()) k->VibrationType(VibrateTypes::Light);
}

}  // namespace

// This is the damage before the caller divides it by the difficulty: at difficulty 2 a grenade
// takes 2 life and an ordinary bullet 0.5.
float Enemy::BulletDamage(int bulletType) {
    if (bulletType == Bullet::kSniper) return 2;
    if (bulletType == Bullet::kGrenade) return 4;
    return 1;
}

// Every started ten members count once: level 2 against 25 members gives ceil(2.5) = 3, so 6. An
// empty crowd gives 0.
int Enemy::LifeCap(int level, int characterCount) {
    const float tens = std::ceil(static_cast<float>(characterCount) / 10.0f);
    return level * static_cast<int>(tens);
}

// ---- lifecycle -------------------------------------------------------------------------------

void Enemy::Awake() {
    enemyRB = GetComponent<RigidBody>();
    enemyAC = GetComponent<Animator>();
    if (!enemyAC) enemyAC = gameObject()->GetComponentInChildren<Animator>(true);
    // Data gives a renderer one material; the shield's flash needs a third to act on.
    if (GameObject* s = shield.get())
        if (auto* r = s->GetComponentInChildren<MeshRenderer>(true)) {
            r->material();
            while (r->materials.size() < 3) r->materials.push_back(r->materials.front());
        }
}

// Restores only a zombie that PoolingSystem retired. A new one has isPooled false and just gets a
// starting point for the stuck check.
void Enemy::OnEnable() {
    lastCheckPos = transform()->position();
    if (!isPooled) return;

    isMoving = true;
    isDie = false;
    isPooled = false;
    // Death made the body kinematic and a pit fall may have turned gravity on; running by velocity
    // needs both undone.
    if (RigidBody* rb = enemyRB.get()) {
        rb->isKinematic = false;
        rb->useGravity = false;
    }
    if (auto* agent = GetComponent<NavMeshAgent>()) agent->SetEnabled(true);
    if (auto* col = GetComponent<Collider>()) col->SetEnabled(true);
    SetBodyColor(lifeColor);
    // The pooling shrink left it at a tenth; a spawner that does not grow it in must not get a
    // dwarf back.
    if (defaultScale != Vector3(0, 0, 0)) transform()->SetLocalScale(defaultScale);

    // The shield was rolled once in Start, so a boss that had one gets it back without a new roll
    // or a second level bonus.
    if (isShied) {
        if (GameObject* s = shield.get()) s->SetActive(true);
        if (Animator* ac = enemyAC.get()) ac->SetTrigger("isShield");
    }
    if (enemyType == EnemyType::Bomber)
        if (GameObject* bomb = bombObject.get()) bomb->SetActive(true);
    // The death stopped the stuck check, so it has to be started again.
    EnablePositionDebug();
}

void Enemy::Start() {
    if (RemoteConfigManager* remote = RemoteConfigManager::Instance.get())
        gameDifficulty = remote->gameDifficulty;
    if (Animator* ac = enemyAC.get()) ac->speed = Random::Range(1.5f, 1.8f);
    SetTypeSettings();
}

// Only bosses are armed. The rolls are independent: about 60 in 100 get a shield and 40 in 100
// head armour, so about 24 in 100 get both and gain 70 levels. The higher level raises the cap
// used by TakeDamage, and the life given by any later SetDefaults.
void Enemy::SetTypeSettings() {
    if (enemyType != EnemyType::Boss) return;
    if (GameObject* head = headArmor.get())
        if (auto* r = head->GetComponentInChildren<MeshRenderer>(true))
            armorBaseColor = r->material().color;
    if (Random::Range(0, 100) < 60) {
        isShied = true;
        if (GameObject* s = shield.get()) s->SetActive(true);
        enemyLevel += 50;
        if (Animator* ac = enemyAC.get()) ac->SetTrigger("isShield");
    }
    if (Random::Range(0, 100) < 40) {
        if (GameObject* head = headArmor.get()) head->SetActive(true);
        enemyLevel += 20;
    }
}

void Enemy::SetDefaults(int _life, float _speed, bool isAnimated, bool _isMoving) {
    Transform* t = transform();
    // Recorded once, because a later call may find the zombie in the middle of a scale tween. Zero
    // means not yet recorded.
    if (defaultScale == Vector3(0, 0, 0)) defaultScale = t->localScale();
    speed = _speed;
    isMoving = _isMoving;
    // A life of 3 at level 2 gives 6.
    maxLife = _life * enemyLevel;
    life = static_cast<float>(maxLife);
    if (isAnimated) {
        t->SetLocalScale(Vector3(0.1f));
        Tween::Scale(*t, defaultScale, 0.3f).SetEase(Ease::OutBack);
    }
    if (isMoving) EnablePositionDebug();
}

// The body then stays where it fell, since Die skips PoolingSystem, which shrinks and hides it.
void Enemy::DisablePooling() {
    isPoolable = false;
}

// ---- contacts --------------------------------------------------------------------------------

void Enemy::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    if (go->CompareTag("Bullet")) {
        if (isDie) return;
        float damage = 1;
        if (auto* bullet = go->GetComponent<Bullet>()) {
            // A bullet spent on another zombie in the same step hits nobody else.
            if (bullet->isPooled) return;
            bullet->SpawnExplosion();
            damage = BulletDamage(bullet->bulletType);
        }
        if (SFXMenager* sfx = SFXMenager::instance) sfx->PlayHitSound();
        ObjectRef<Enemy> self = this;
        // DieCommon reads this flag inside the TakeDamage call, to tell the tally that a shot made
        // the kill.
        isShotNow_ = true;
        TakeDamage(damage / gameDifficulty);
        if (!self) return;  // the death ended the level
        isShotNow_ = false;
        // A hit that killed shows the death instead.
        if (!isDie)
            if (HitFeedback* feedback = GetComponent<HitFeedback>()) feedback->Hit(lifeColor);
    } else if (go->CompareTag("EnemyObstacle")) {
        if (isDie) return;
        // A further obstacle replaces a routine that is still waiting, so the line to return to is
        // taken from the newer contact.
        if (reposSystemCor) StopRoutine(reposSystemCor);
        reposSystemCor = StartRoutine(RePosSytem());
    } else if (go->CompareTag("Player")) {
        if (!isDie) ContactWithMember(*go);
    } else if (go->CompareTag("Finish")) {
        FinishPathMovement();
    } else if (go->CompareTag("EnemyFinish")) {
        isPlayerChasing = false;
        isFinishArrived = true;
        // Hunting a crowd still on the track would send it back down the track; it waits here,
        // where the crowd comes to meet it.
        const CharacterParent* crowd = CharacterParent::instance.get();
        if (crowd && crowd->isMoving)
            StartRoutine(WaitForCrowdSystem());
        else
            MoveFinishTarget();
    } else if (go->CompareTag("Rotater")) {
        Transform* marker = go->transform().GetChild(0);
        if (!marker) return;
        // The turn is spread over the way to the marker: 3 units at 6 per second take 0.5 s.
        // Update follows the facing meanwhile, so a running zombie rounds the corner in a curve.
        const float duration =
            glm::distance(transform()->position(), marker->position()) / kCornerTurnSpeed;
        Tween::Rotate(*transform(), marker->eulerAngles(), duration, RotateMode::Fast)
            .SetEase(Ease::Linear);
    } else if (go->CompareTag("Follower")) {
        Transform* parent = go->transform().parent();
        if (!parent || parent->childCount() == 0) return;
        isPlayerChasing = true;
        // The target is the first child of the trigger's parent, so the order of children in the
        // scene matters.
        chaseTarget = parent->GetChild(0);
    } else if (go->CompareTag("MetallBall")) {
        // Sound and tally come before Die, which sets isDie. A finished zombie is not tallied
        // because Die has no effect on it.
        if (!isDie) {
            if (SFXMenager* sfx = SFXMenager::instance) sfx->PlayTrapDeathSound();
            if (!isFinished) Tally(*go);
        }
        Die();
    } else if (go->CompareTag("PoolSystem")) {
        // A zombie already dying is no fall to count.
        PoolSystem* pit = go->GetComponent<PoolSystem>();
        if (isDie || !pit || !pit->isOpened) return;
        if (SFXMenager* sfx = SFXMenager::instance) sfx->PlayTrapDeathSound();
        pit->DropEnemy();
        Tally(*go);
        StartRoutine(DropPoolDieSystem());
    } else if (go->CompareTag("FireGround")) {
        // Read before the damage: the fire is credited only if the zombie was alive before this
        // burn and is dead after it.
        const bool alive = !isDie && !isFinished;
        ObjectRef<Enemy> self = this;
        ObjectRef<GameObject> shot = go;
        TakeDamage(1);
        if (alive && self && isDie && shot) Tally(*shot);
    } else if (go->CompareTag("Ground")) {
        if (isSuicide) SuicideDie();
    }
}

// The cap follows the crowd's present size, so a smaller crowd also weakens zombies already on the
// track. At level 1 with 25 members the cap is 3: life 10 less 1 is 9, which is above 3 and drops
// to 2. With 1 to 10 members the cap is 1, so a remaining life above 1 becomes 0 and the hit
// kills.
void Enemy::TakeDamage(float damage) {
    life -= damage;
    const int count = CharacterParent::instance ? CharacterParent::instance->characterCount : 0;
    maxLife = LifeCap(enemyLevel, count);
    if (life > static_cast<float>(maxLife)) life = static_cast<float>(maxLife - 1);
    if (isBoss) CheckArmorDamage();
    if (life <= 0) Die();
}

// Normally zombie and member die together. Before the finish a bomber also blasts its
// surroundings, and a ninja's first touch only starts its dash, during which further touches kill
// members while the ninja lives on. Once isFinishArrived is set, both trade one for one like the
// rest.
void Enemy::ContactWithMember(GameObject& member) {
    if (enemyType == EnemyType::Bomber && !isFinishArrived) {
        BomberExplosion();
        KillMember(member);
        // The blast may already have killed the bomber itself; this call then returns at once.
        Die();
    } else if (enemyType == EnemyType::Ninja && !isFinishArrived) {
        if (isDashActive) {
            KillMember(member);
            if (GameObject* slash = blueSlash.get()) {
                Scene* scene = gameObject()->scene();
                GameObject* fx =
                    scene->Instantiate(*slash, transform()->position(), transform()->rotation());
                scene->Destroy(fx, kSlashLife);
            }
        } else {
            ninjaDashSystemCor = StartRoutine(NinjaDashSystem());
        }
    } else {
        KillMember(member);
        Die();
    }
}

// While the shield is up it alone flashes; after that the head and chest pieces do. The activeSelf
// test makes the break, with its effect and its change to running, happen once per shield.
void Enemy::CheckArmorDamage() {
    GameObject* s = shield.get();
    if (life <= kShieldBreakLife && s && s->activeSelf()) {
        s->SetActive(false);
        if (Animator* ac = enemyAC.get()) ac->SetTrigger("isRun");
        if (GameObject* fx = brokenShield.get()) {
            Scene* scene = gameObject()->scene();
            GameObject* made =
                scene->Instantiate(*fx, s->transform().position(), s->transform().rotation());
            scene->Destroy(made, kBrokenShieldLife);
        }
    }
    if (s && s->activeSelf()) {
        auto* r = s->GetComponentInChildren<MeshRenderer>(true);
        // Index 2 is the third material, which Awake adds when there are fewer.
        if (r && r->materials.size() >= 3) Flash(*r, 2);
        return;
    }
    for (GameObject* piece : {headArmor.get(), chestArmor.get()}) {
        if (!piece) continue;
        if (auto* r = piece->GetComponentInChildren<MeshRenderer>(true)) {
            r->material();
            Flash(*r, 0);
        }
    }
}

// Blinks to blinkColor and back, 0.05 s each way. Starting from armorBaseColor and not from the
// current colour keeps rapid hits from returning to a half-blinked one. The second half looks up
// the renderer and the slot again, as either may be gone by then.
void Enemy::Flash(MeshRenderer& renderer, size_t index) {
    if (index >= renderer.materials.size()) return;
    renderer.materials[index].color = armorBaseColor;
    ObjectRef<MeshRenderer> ref = &renderer;
    const Color back = armorBaseColor;
    Tween::ColorTo(renderer, renderer.materials[index].color, blinkColor, kFlashTime)
        .OnComplete([ref, index, back] {
            MeshRenderer* r = ref.get();
            if (!r || index >= r->materials.size()) return;
            Tween::ColorTo(*r, r->materials[index].color, back, kFlashTime);
        });
}

// Blasts do not set each other off: bombers caught in the sphere get Die, which does not call this
// method.
void Enemy::BomberExplosion() {
    if (GameObject* bomb = bombObject.get()) bomb->SetActive(false);
    if (SFXMenager* sfx = SFXMenager::instance) sfx->PlayExplosionSound();
    Scene* scene = gameObject()->scene();
    const Vector3 at = transform()->position();
    if (GameObject* fx = bombExplosion.get()) {
        GameObject* made = scene->Instantiate(*fx, at + Vector3(0, 1, 0), Quaternion(1, 0, 0, 0));
        made->transform().SetLocalScale(Vector3(1.5f));
        scene->Destroy(made, kExplosionLife);
    }
    // To be harmed, an object needs one of these layers and also the matching tag tested below.
    const int mask = LayerMask::GetMask({"Character", "Enemy"});
    std::vector<ObjectRef<GameObject>> hits;
    for (Collider* c : scene->System<PhysicsWorld>().OverlapSphere(at, kBlastRadius, mask))
        hits.emplace_back(c->gameObject());
    // Each death may hide or move others; work from references.
    for (auto& ref : hits) {
        GameObject* go = ref.get();
        if (!go) continue;
        if (go->CompareTag("Player")) {
            KillMember(*go);
        } else if (go->CompareTag("Enemy")) {
            if (auto* e = go->GetComponent<Enemy>()) e->Die();
        }
    }
}

// ---- deaths ----------------------------------------------------------------------------------

void Enemy::SetBodyColor(const Color& color) {
    if (auto* r = gameObject()->GetComponentInChildren<MeshRenderer>(true))
        r->material().color = color;
}

// Returns true only if this call killed the zombie and the object still exists; a caller may go on
// with the body only then.
bool Enemy::DieCommon() {
    if (isFinished || isDie) return false;
    // Ends tweens on the transform, such as growing in or running to the finish. The sideways
    // slide belongs to this component instead and is killed through its own handle below.
    Tween::Kill(transform());
    // Set before the calls below, so that any of them leading back to Die ends at the first test.
    isDie = true;
    if (TrapTally* tally = TrapTally::Of(*gameObject())) tally->ZombieDied(*this, isShotNow_);
    isMoving = false;
    isDashActive = false;
    isPlayerChasing = false;
    if (RigidBody* rb = enemyRB.get()) {
        rb->isKinematic = true;
        rb->velocity = Vector3(0, 0, 0);
    }
    if (auto* agent = GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
    if (auto* col = GetComponent<Collider>()) col->SetEnabled(false);
    if (HitFeedback* feedback = GetComponent<HitFeedback>()) feedback->Killed();
    SetBodyColor(deathColor);
    if (Animator* ac = enemyAC.get()) ac->SetTrigger("isDie");
    if (SFXMenager* sfx = SFXMenager::instance) sfx->PlayZombieDeathSound();

    ObjectRef<Enemy> self = this;
    // Removing the zombie can end the level and destroy it, so no member may be touched after this
    // until the reference is tested.
    if (EnemySpawner* spawner = EnemySpawner::instance.get()) spawner->RemoveEnemy(gameObject());
    if (!self) return false;  // the win may have torn the level down
    Vibrate();

    // The routine covers the wait after an obstacle and the tween the slide that follows, so both
    // have to be stopped.
    reposTween.Kill();
    if (reposSystemCor) StopRoutine(reposSystemCor);
    if (ninjaDashSystemCor) StopRoutine(ninjaDashSystemCor);
    if (posDebugSystemCor) StopRoutine(posDebugSystemCor);
    return true;
}

void Enemy::Die() {
    if (!DieCommon()) return;
    if (isPoolable) StartRoutine(PoolingSystem());
}

// Shares the death with Die but does not start PoolingSystem, so the body is neither shrunk nor
// hidden here.
void Enemy::TruckDie() {
    // The crowd shot the truck down.
    isShotNow_ = true;
    DieCommon();
    isShotNow_ = false;
}

// Used when a zombie with isSuicide set reaches the ground. It bypasses DieCommon: the spawner is
// not told, and the object is destroyed after 1.5 s instead of being pooled.
void Enemy::SuicideDie() {
    isMoving = false;
    isDie = true;
    if (TrapTally* tally = TrapTally::Of(*gameObject())) tally->ZombieDied(*this, false);
    if (RigidBody* rb = enemyRB.get()) rb->isKinematic = true;
    Vector3 p = transform()->position();
    // A kinematic body no longer falls, so it is put at its resting height by hand.
    p.y = 0.15f;
    transform()->SetPosition(p);
    if (auto* agent = GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
    if (auto* col = GetComponent<Collider>()) col->SetEnabled(false);
    if (HitFeedback* feedback = GetComponent<HitFeedback>()) feedback->Killed();
    SetBodyColor(deathColor);
    if (Animator* ac = enemyAC.get()) ac->SetTrigger("isDie");
    if (SFXMenager* sfx = SFXMenager::instance) sfx->PlayZombieDeathSound();
    Vibrate();
    gameObject()->scene()->Destroy(gameObject(), kSuicideCorpseLife);
}

Routine Enemy::PoolingSystem() {
    isPooled = true;
    co_await Wait(0.5f);
    Tween::Scale(*transform(), Vector3(0.1f), 0.3f).SetEase(Ease::InBack);
    co_await Wait(0.3f);
    // The enum value is the index, so a new EnemyType needs a matching entry in zombiePool.
    // Without a pool controller the zombie is only hidden.
    if (PoolController* pool = PoolController::instance.get())
        pool->zombiePool[static_cast<size_t>(enemyType)].emplace_back(gameObject());
    gameObject()->SetActive(false);
}

// The zombie counts as alive until the fall ends, so a bullet can still kill it; the last Die then
// does nothing. The random waits keep a group from dropping as one block.
Routine Enemy::DropPoolDieSystem() {
    co_await Wait(Random::Range(0.01f, 0.1f));
    // Otherwise Update would overwrite the fall with running speed, and the stuck check could end
    // it early.
    isMoving = false;
    if (auto* agent = GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
    if (RigidBody* rb = enemyRB.get()) {
        rb->useGravity = true;
        rb->velocity *= 0.5f;
        rb->AddForce(Vector3(0, -5, 0), ForceMode::Force);
        rb->SetFreezeRotation(true, true, true);
    }
    if (Animator* ac = enemyAC.get()) ac->SetTrigger("isFall");
    co_await Wait(Random::Range(0.25f, 0.5f));
    Die();
}

// ---- movement --------------------------------------------------------------------------------

void Enemy::Update() {
    // With isMoving false the velocity is left alone, which the dash and the pit fall rely on to
    // keep their own.
    if (!isMoving) return;
    RigidBody* rb = enemyRB.get();
    if (!rb) return;
    Transform* t = transform();
    if (isPlayerChasing) {
        if (Transform* target = chaseTarget.get()) {
            const Vector3 at = target->position();
            const Vector3 from = t->position();
            // Looking at the target's place at the zombie's own height keeps it upright, while the
            // velocity below still includes the height difference.
            t->LookAt(Vector3(at.x, from.y, at.z));
            const Vector3 d = at - from;
            rb->velocity = glm::dot(d, d) > 1e-8f ? glm::normalize(d) * speed : Vector3(0, 0, 0);
            return;
        }
    }
    rb->velocity = t->forward() * speed;
}

// A newSpeed of 4 makes 5 for a bomber, 5.2 for a ninja and 4 for the others.
void Enemy::SetSpeed(float newSpeed) {
    speed = newSpeed;
    if (enemyType == EnemyType::Bomber) speed = 1.25f * newSpeed;
    if (enemyType == EnemyType::Ninja) speed = 1.3f * newSpeed;
}

void Enemy::SetChaseTarget(Transform*) {
    // The released zombie runs along its facing until a chase volume gives it a target.
    isMoving = true;
    if (Animator* ac = enemyAC.get()) ac->SetTrigger("isRun");
}

void Enemy::SetKinematicDefaults() {
    if (Animator* ac = enemyAC.get()) ac->SetTrigger("isIdle");
}

void Enemy::SetFinish() {
    // From here on DieCommon refuses to kill the zombie, and one still waiting for the crowd gives
    // up.
    isFinished = true;
    if (Animator* ac = enemyAC.get()) ac->SetTrigger("isIdle");
    if (RigidBody* rb = enemyRB.get()) rb->isKinematic = true;
    if (auto* agent = GetComponent<NavMeshAgent>()) {
        agent->SetEnabled(true);
        agent->radius = 0.4f;
    }
}

void Enemy::EnablePositionDebug() {
    // Two loops would share lastCheckPos: one could measure against a position the other stored a
    // moment before and kill a zombie that is running well.
    if (posDebugSystemCor) StopRoutine(posDebugSystemCor);
    posDebugSystemCor = StartRoutine(PositionDebugSystem());
}

// Kills a zombie that should be running but moved less than kStuckDistance in one interval, so
// that it does not stay caught on something. One with isMoving false is spared, such as a ninja
// winding up.
Routine Enemy::PositionDebugSystem() {
    for (;;) {
        co_await Wait(kStuckInterval);
        const Vector3 now = transform()->position();
        if (glm::distance(lastCheckPos, now) < kStuckDistance && isMoving) {
            Die();
            co_return;
        }
        lastCheckPos = now;
    }
}

// Brings the zombie back to its line after an obstacle pushes it aside. A facing within about 53
// degrees of the z axis (cosine 0.6) counts as running along z, so x is restored; otherwise z is.
// Touched at x = 2 and standing at 3.1 half a second later, it slides back to 2 over one second.
Routine Enemy::RePosSytem() {
    const bool isForwardMovement = std::fabs(transform()->forward().z) > 0.6f;
    const int axis = isForwardMovement ? 0 : 2;
    const float remembered = transform()->position()[axis];
    co_await Wait(0.5f);
    // Shared, because the routine ends here while the tween goes on reading and writing the value.
    auto currentPosVal = std::make_shared<float>(transform()->position()[axis]);
    ObjectRef<Enemy> self = this;
    reposTween = Tween::Float(
        this, [currentPosVal] { return *currentPosVal; },
        [self, currentPosVal, axis](float v) {
            *currentPosVal = v;
            Enemy* e = self.get();
            if (!e) return;
            // Position is read afresh and one axis changed, so the run along the other axis
            // continues during the slide.
            Vector3 p = e->transform()->position();
            p[axis] = v;
            e->transform()->SetPosition(p);
        },
        remembered, 1.0f);
}

void Enemy::NinjaDash() {
    ninjaDashSystemCor = StartRoutine(NinjaDashSystem());
}

// Stands for 0.75 s, dashes for 0.4 s and dies about 1.15 s after the start, whether or not it hit
// anyone. The direction is taken once, from the crowd's position when the dash begins, so the
// crowd can steer out of its way.
Routine Enemy::NinjaDashSystem() {
    // Set from the wind-up on, so touches during it already kill members and do not start a second
    // dash.
    isDashActive = true;
    isMoving = false;
    if (RigidBody* rb = enemyRB.get()) rb->velocity = Vector3(0, 0, 0);
    if (Animator* ac = enemyAC.get()) ac->SetTrigger("isSwordDash");
    co_await Wait(0.75f);
    if (RigidBody* rb = enemyRB.get()) {
        Vector3 d(0, 0, 0);
        if (CharacterParent* crowd = CharacterParent::instance.get())
            d = crowd->transform()->position() - transform()->position();
        rb->velocity = glm::dot(d, d) > 1e-8f ? glm::normalize(d) * kDashSpeed : Vector3(0, 0, 0);
    }
    co_await Wait(0.4f);
    isDashActive = false;
    if (RigidBody* rb = enemyRB.get()) rb->velocity = Vector3(0, 0, 0);
    Die();
}

// Tweens replace physics from here: the zombie glides straight to the level's end marker and has
// turned towards it after a third of the time. Without a level or marker it stops where it is.
void Enemy::FinishPathMovement() {
    isMoving = false;
    if (RigidBody* rb = enemyRB.get()) rb->isKinematic = true;
    if (auto* agent = GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
    LevelController* level = LevelController::instance.get();
    Transform* endT = level ? level->enemyFinishT.get() : nullptr;
    if (!endT) return;
    Transform* t = transform();
    const Vector3 end = endT->position();
    const float duration = glm::distance(t->position(), end) / kFinishSpeed;
    Tween::Move(*t, end, duration).SetEase(Ease::Linear);
    Tween::Rotate(*t, FlatLookEuler(t->position(), end), duration / 3, RotateMode::Fast)
        .SetEase(Ease::Linear);
}

Routine Enemy::WaitForCrowdSystem() {
    if (Animator* ac = enemyAC.get()) ac->SetTrigger("isIdle");
    for (;;) {
        const CharacterParent* crowd = CharacterParent::instance.get();
        if (!crowd || !crowd->isMoving) break;
        co_await Wait(kCrowdWaitInterval);
        // The zombie may have died or finished during the wait, and DieCommon does not stop this
        // routine.
        if (isDie || isFinished) co_return;
    }
    if (Animator* ac = enemyAC.get()) ac->SetTrigger("isRun");
    MoveFinishTarget();
}

void Enemy::Tally(GameObject& trapPart) {
    if (TrapTally* tally = TrapTally::Of(*gameObject())) tally->ZombieCaught(trapPart);
}

// Runs to where the nearest member stands now, taking distance divided by kFinishSpeed, and aims
// again on arrival, so it keeps after a crowd that moves or shrinks. The chain ends when no crowd
// or member is left.
void Enemy::MoveFinishTarget() {
    CharacterParent* crowd = CharacterParent::instance.get();
    if (!crowd) return;
    Transform* closest = crowd->GetClosestCharacter(transform()->position());
    if (!closest) return;
    Transform* t = transform();
    const Vector3 end = closest->position();
    const float duration = glm::distance(t->position(), end) / kFinishSpeed;
    Tween::Rotate(*t, FlatLookEuler(t->position(), end), duration, RotateMode::Fast)
        .SetEase(Ease::Linear);
    ObjectRef<Enemy> self = this;
    Tween::Move(*t, end, duration).SetEase(Ease::Linear).OnComplete([self] {
        Enemy* e = self.get();
        if (!e) return;
        CharacterParent* c = CharacterParent::instance.get();
        if (c && c->characterCount > 0) e->MoveFinishTarget();
    });
}

}  // namespace hl
