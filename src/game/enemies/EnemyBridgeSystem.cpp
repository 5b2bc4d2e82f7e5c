#include "game/enemies/EnemyBridgeSystem.h"

#include "game/enemies/Enemy.h"
#include "game/enemies/KinematicEnemySpawnSystem.h"
#include "game/props/TrapTally.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Animator.h"

namespace hl {

void EnemyBridgeSystem::Start() {
    enemyList.clear();
    StartRoutine(KinematicEnemySpawnSystem());
}

Routine EnemyBridgeSystem::KinematicEnemySpawnSystem() {
    co_await NextFrame();
    GameObject* prefab = enemyPrefab.get();
    if (!prefab) co_return;
    for (int n = 0; n < spawnCount; ++n) {
        Transform* place = TakeRandomPlace(enemySpawnT);
        if (!place) break;
        Enemy* enemy = SpawnSetPieceEnemy(*prefab, *transform());
        if (!enemy) break;
        Transform* t = enemy->transform();
        const Vector3 u = Random::onUnitSphere();
        t->SetLocalPosition(place->localPosition());
        t->SetLocalRotation(place->localRotation());  // waiting, it faces the way its place does
        t->Translate(Vector3(kScatter * u.x, 0, kScatter * u.z));
        enemyList.emplace_back(enemy->gameObject());
        // The agent would hold it to the road below; it stands and later flies on its own.
        if (auto* agent = enemy->GetComponent<NavMeshAgent>()) {
            agent->radius = kAgentRadius;
            agent->SetEnabled(false);
        }
        enemy->isSuicide = true;
        enemy->SetDefaults(kLife, kSpeed, true, false);
        enemy->SetKinematicDefaults();
    }
}

void EnemyBridgeSystem::OnTriggerEnter(Collider& other) {
    if (isSuicide) return;
    GameObject* go = other.gameObject();
    if (go->layer != kTriggerLayer) return;
    // Without a zombie there is no height to leap from; a later member may still set it off.
    if (enemyList.empty()) return;
    isSuicide = true;
    const Transform& t = go->transform();
    StartRoutine(SuicideSystem(t.position() - t.forward() * kTargetBehind));
}

namespace {

// Still waiting on the bridge: not shot dead there, nor taken from the pool by a spawner since.
Enemy* Waiting(const ObjectRef<GameObject>& ref) {
    GameObject* go = ref.get();
    Enemy* enemy = go ? go->GetComponent<Enemy>() : nullptr;
    if (!enemy || enemy->isDie || !enemy->isSuicide || !go->activeInHierarchy()) return nullptr;
    return enemy;
}

}  // namespace

Routine EnemyBridgeSystem::SuicideSystem(Vector3 targetPos) {
    for (const ObjectRef<GameObject>& ref : enemyList)
        if (Enemy* first = Waiting(ref)) {
            targetPos.y = first->transform()->position().y;
            break;
        }
    const std::vector<ObjectRef<GameObject>> zombies = enemyList;
    for (const ObjectRef<GameObject>& ref : zombies) {
        Enemy* enemy = Waiting(ref);
        if (!enemy) continue;
        GameObject* go = enemy->gameObject();
        Transform& t = go->transform();
        t.LookAt(targetPos);
        if (RigidBody* rb = go->GetComponent<RigidBody>()) {
            rb->useGravity = true;
            rb->SetFreezeRotation(true, true, true);
            rb->velocity = t.forward() * kLeapForward + Vector3(0, kLeapUp, 0);
        }
        if (Animator* ac = enemy->enemyAC.get()) ac->SetTrigger("isSuicide");
        if (TrapTally* tally = TrapTally::Of(*go))
            tally->Released(TrapTally::SetPiece::Bridge, *enemy);
        co_await Wait(Random::Range(kMinLeapGap, kMaxLeapGap));
    }
}

}  // namespace hl
