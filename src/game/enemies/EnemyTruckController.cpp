/*
 * Runs a truck set-piece as a chain of timed tweens, with a routine alongside that fills the bed.
 * Start sets both going; the last tween hands over to ReleaseRiders, while bullet triggers wear
 * down life and can lead to Die instead. The two endings exclude each other through two flags:
 * isDie stops the release, isSuicide stops damage and death. Both endings walk enemyList, which
 * the routine begins to fill one frame after Start.
 */
#include "game/enemies/EnemyTruckController.h"

#include "game/combat/Bullet.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/KinematicEnemySpawnSystem.h"
#include "game/flow/RemoteConfigManager.h"
#include "game/props/TrapTally.h"
#include "game/services/KestovaManager.h"
#include "game/services/SFXMenager.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/tween/Tween.h"

namespace hl {

float EnemyTruckController::HitDamage(int bulletType) {
    return bulletType == Bullet::kGrenade ? 4.0f : 1.0f;
}

// Depends on child order: the renderer must sit on child 0. Null when there is no child or no
// renderer there, and callers then skip the colour work but carry on with the rest.
MeshRenderer* EnemyTruckController::Body() const {
    Transform* first = transform()->GetChild(0);
    return first ? first->gameObject()->GetComponent<MeshRenderer>() : nullptr;
}

// The parent's rotation is applied on the outside, so the angles turn with the track. With a
// parent turned 90 degrees about the vertical, kSettled's 120 gives a heading of 210. Without a
// parent the angles are taken as they are.
Vector3 EnemyTruckController::AgainstParent(const Vector3& euler) const {
    const Transform* parent = transform()->parent();
    const Quaternion base = parent ? parent->rotation() : math::Identity();
    return math::EulerAngles(base * math::Euler(euler));
}

void EnemyTruckController::Start() {
    // A difficulty of zero or less would make every hit fatal.
    if (RemoteConfigManager* remote = RemoteConfigManager::Instance.get())
        if (remote->gameDifficulty > 0) gameDifficulty = remote->gameDifficulty;
    // Due at 2.5 s, half a second before the 3 s drive ends, so the trails are already drawing
    // when the skid begins.
    Invoke([this] { OpenSkidMarks(); }, kSkidMarksDelay);
    Drive();
    enemyList.clear();
    StartRoutine(KinematicEnemySpawnSystem());
}

void EnemyTruckController::OpenSkidMarks() {
    // The delayed call can arrive after a death, which has already switched the trails off;
    // without this test the wreck would start drawing them again.
    if (isDie) return;
    if (TrailRenderer* t = leftTrail.get()) t->emitting = true;
    if (TrailRenderer* t = rightTrail.get()) t->emitting = true;
}

// Each step starts from the completion of the one before: 3 s of driving at 20 wu/s, 0.5 s of
// skid, 0.25 s of settling, so the riders leave 3.75 s after the start. The callbacks hold an
// ObjectRef and look it up again because the truck may be gone by the time they run.
void EnemyTruckController::Drive() {
    Transform* t = transform();
    ObjectRef<EnemyTruckController> self = this;
    const Vector3 end = t->position() + t->forward() * kDriveDistance;
    Tween::Move(*t, end, kDriveTime).SetEase(Ease::Linear).OnComplete([self] {
        EnemyTruckController* truck = self.get();
        if (!truck) return;
        Tween::Rotate(*truck->transform(), truck->AgainstParent(kSkidTurn), kSkidTurnTime,
                      RotateMode::Fast)
            .OnComplete([self] {
                EnemyTruckController* truck = self.get();
                if (!truck) return;
                Tween::Rotate(*truck->transform(), truck->AgainstParent(kSettled), kSettleTime,
                              RotateMode::Fast)
                    .OnComplete([self] {
                        if (EnemyTruckController* truck = self.get()) truck->ReleaseRiders();
                    });
            });
    });
}

Routine EnemyTruckController::KinematicEnemySpawnSystem() {
    co_await NextFrame();
    GameObject* prefab = enemyPrefab.get();
    if (!prefab) co_return;
    for (int n = 0; n < spawnCount; ++n) {
        // Places are used up by the draw, so no two riders share one. Running out ends the loop
        // early with fewer riders than spawnCount.
        Transform* place = TakeRandomPlace(enemySpawnT);
        if (!place) break;
        Enemy* enemy = SpawnSetPieceEnemy(*prefab, *transform());
        if (!enemy) break;
        GameObject* go = enemy->gameObject();
        // A rider neither moves, reacts nor collides until it is let off.
        auto* agent = go->GetComponent<NavMeshAgent>();
        if (agent) agent->SetEnabled(false);
        enemy->SetEnabled(false);
        if (auto* col = go->GetComponent<Collider>()) col->SetEnabled(false);
        // The rider is a child of the truck, so the place's local x and z are read as truck
        // coordinates; its own height is ignored in favour of kRiderHeight.
        const Vector3 p = place->localPosition();
        go->transform().SetLocalPosition(Vector3(p.x, kRiderHeight, p.z));
        enemyList.emplace_back(go);
        if (agent) agent->radius = kAgentRadius;
        if (RigidBody* rb = go->GetComponent<RigidBody>()) rb->isKinematic = true;
        enemy->SetDefaults(2, 6, true, false);
        enemy->SetKinematicDefaults();
    }
}

void EnemyTruckController::ReleaseRiders() {
    if (isDie) return;
    // Set before the first rider is let off, so no hit from here on can reach Die, which would
    // kill riders that have already left the truck.
    isSuicide = true;
    const Vector3 facing = AgainstParent(kRiderFacing);
    for (const ObjectRef<GameObject>& ref : enemyList) {
        GameObject* go = ref.get();
        if (!go) continue;
        Transform* landing = TakeRandomPlace(enemyJumpT);
        // A rider without a landing place stays on the bed, still disabled. That is why spawnCount
        // must not exceed the number of landing places.
        if (!landing) break;
        Transform& t = go->transform();
        // Undoes what the spawn routine switched off: physics, collider, agent and Enemy come back
        // before the jump starts.
        if (RigidBody* rb = go->GetComponent<RigidBody>()) rb->isKinematic = false;
        if (auto* col = go->GetComponent<Collider>()) col->SetEnabled(true);
        t.SetParent(nullptr, true);
        if (auto* agent = go->GetComponent<NavMeshAgent>()) agent->SetEnabled(true);
        Enemy* enemy = go->GetComponent<Enemy>();
        if (enemy) enemy->SetEnabled(true);
        if (TrapTally* tally = TrapTally::Of(*go); tally && enemy)
            tally->Released(TrapTally::SetPiece::Truck, *enemy);
        Tween::Rotate(t, facing, kRiderTurnTime, RotateMode::Fast);
        ObjectRef<Enemy> rider = enemy;
        Tween::Jump(t, landing->position(), kJumpPower, 1, kJumpTime).OnComplete([rider] {
            Enemy* e = rider.get();
            // The rider can be shot or destroyed during the 0.7 s in the air; a dead one must not
            // be given running speed and animation again.
            if (!e || e->isDie) return;
            e->SetDefaults(2, kRiderSpeed, true, true);
            if (Animator* ac = e->enemyAC.get()) ac->SetTrigger("isRun");
        });
    }
}

void EnemyTruckController::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    if (!go->CompareTag("Bullet") || isDie || isSuicide) return;
    float damage = 1;
    if (auto* bullet = go->GetComponent<Bullet>()) {
        // Spent on something else in the same step.
        if (bullet->isPooled) return;
        bullet->SpawnExplosion();
        damage = HitDamage(bullet->bulletType);
    }
    // Difficulty divides the damage: at 2 a grenade takes 4 / 2 = 2, so a life of 50 lasts 25
    // grenades, against 13 at a difficulty of 1.
    life -= damage / gameDifficulty;
    Flash();
    if (life <= 0) Die();
}

void EnemyTruckController::Flash() {
    MeshRenderer* body = Body();
    if (!body) return;
    Material& m = body->material();
    // Reset first, so a hit that lands in the middle of a flash starts from the normal colour and
    // not from a half-brightened one.
    m.color = kBodyColor;
    ObjectRef<MeshRenderer> ref = body;
    Tween::ColorTo(*body, m.color, kFlashColor, kFlashTime).OnComplete([ref] {
        if (MeshRenderer* r = ref.get())
            Tween::ColorTo(*r, r->material().color, kBodyColor, kFlashTime);
    });
}

void EnemyTruckController::Die() {
    if (isDie || isSuicide) return;
    // Ends the drive or skid in progress, so the wreck stays where it was hit.
    Tween::Kill(transform());
    MeshRenderer* body = Body();
    // The fatal hit has just started a flash through OnTriggerEnter; left running, it would paint
    // over the wreck colour set below.
    if (body) Tween::Kill(body);
    if (RigidBody* rb = GetComponent<RigidBody>()) {
        rb->isKinematic = true;
        rb->velocity = Vector3(0, 0, 0);
    }
    if (auto* col = GetComponent<Collider>()) col->SetEnabled(false);
    if (KestovaManager* k = KestovaManager::instance.get()) k->VibrationType(VibrateTypes::Medium);
    isDie = true;
    if (TrailRenderer* t = leftTrail.get()) t->emitting = false;
    if (TrailRenderer* t = rightTrail.get()) t->emitting = false;
    if (ParticleSystem* p = explosionParticle.get()) p->Play();
    if (SFXMenager* sfx = SFXMenager::instance.get()) sfx->PlayCarCrashSound();
    // A copy, so the loop does not depend on enemyList staying unchanged while TruckDie runs.
    const std::vector<ObjectRef<GameObject>> riders = enemyList;
    TrapTally* tally = TrapTally::Of(*gameObject());
    for (const ObjectRef<GameObject>& ref : riders)
        if (GameObject* go = ref.get())
            if (auto* e = go->GetComponent<Enemy>()) {
                // They came at the crowd on the truck and went down with it.
                if (tally && !e->isDie) tally->Released(TrapTally::SetPiece::Truck, *e);
                e->TruckDie();
            }
    if (body) body->material().color = kWreckColor;
    Scene* scene = gameObject()->scene();
    // The set-piece's parent object goes together with the truck; a truck without a parent removes
    // just itself.
    Transform* parent = transform()->parent();
    scene->Destroy(parent ? static_cast<Object*>(parent->gameObject()) : gameObject(),
                   kRemoveDelay);
}

}  // namespace hl
