#include "game/flow/LevelController.h"

#include "game/crowd/CharacterParent.h"
#include "game/crowd/PathFollower.h"
#include "game/enemies/EnemySpawner.h"
#include "game/flow/GameManager.h"
#include "platform/render/MeshRenderer.h"

namespace hl {

void LevelController::Awake() {
    instance = this;
}

void LevelController::Start() {
    // Each tile gets its own material whose texture repeats every 2 units of the tile's length
    // instead of stretching with it.
    for (const ObjectRef<GameObject>& ground : levelGrounds) {
        if (!ground) continue;
        MeshRenderer* renderer = ground->GetComponent<MeshRenderer>();
        if (!renderer) continue;
        Material copy = renderer->material();
        copy.textureScale = {1, 0.5f * ground->transform().localScale().z};
        renderer->material() = copy;
    }
    if (PathFollower* follower = PathFollower::instance) follower->path = path;
}

void LevelController::LevelSuccess() {
    if (isFail || isSuccess) return;
    isSuccess = true;
    if (PathFollower* follower = PathFollower::instance) follower->isMove = false;
    if (CharacterParent* crowd = CharacterParent::instance) crowd->StopFireSystem();
    if (GameManager* gm = GameManager::Instance) gm->FinishGame();
}

void LevelController::LevelFail() {
    if (isFail || isSuccess) return;
    isFail = true;
    if (PathFollower* follower = PathFollower::instance) follower->isMove = false;
    if (GameManager* gm = GameManager::Instance) gm->GameOver();
    for (const ObjectRef<GameObject>& spawner : enemySpawners) {
        if (!spawner || !spawner->activeSelf()) continue;
        if (EnemySpawner* es = spawner->GetComponent<EnemySpawner>()) es->ResetAnimations();
        spawner->SetActive(false);
    }
}

void LevelController::ChangeSpawner() {
    const int count = static_cast<int>(enemySpawners.size());
    // The living enemies of the section pass to the next spawner; the list is copied before its
    // spawner is hidden.
    std::vector<ObjectRef<GameObject>> oldEnemies;
    if (enemySpawnerCount < count && enemySpawners[enemySpawnerCount]) {
        GameObject* current = enemySpawners[enemySpawnerCount];
        if (const EnemySpawner* es = current->GetComponent<EnemySpawner>())
            oldEnemies = es->enemyList;
        current->SetActive(false);
    }
    ++enemySpawnerCount;
    if (enemySpawnerCount >= count || !enemySpawners[enemySpawnerCount]) return;
    GameObject* nextObject = enemySpawners[enemySpawnerCount];
    nextObject->SetActive(true);
    // Its first showing made it the spawner in charge; said again for one shown before.
    if (EnemySpawner* next = nextObject->GetComponent<EnemySpawner>()) {
        EnemySpawner::instance = next;
        next->AddOldEnemies(oldEnemies);
        next->StartSpawn();
    }
}

}  // namespace hl
