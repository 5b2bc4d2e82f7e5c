#include "game/flow/LevelController.h"

#include "game/crowd/CharacterParent.h"
#include "game/crowd/PathFollower.h"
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
        // Its enemies are told to stand idle (EnemySpawner.ResetAnimations) once spawners exist.
        spawner->SetActive(false);
    }
}

void LevelController::ChangeSpawner() {
    const int count = static_cast<int>(enemySpawners.size());
    // The living enemies of the section (EnemySpawner.enemyList) pass to the next spawner once
    // spawners exist; until then only the hand-over of the section itself happens.
    if (enemySpawnerCount < count && enemySpawners[enemySpawnerCount])
        enemySpawners[enemySpawnerCount]->SetActive(false);
    ++enemySpawnerCount;
    if (enemySpawnerCount < count && enemySpawners[enemySpawnerCount])
        enemySpawners[enemySpawnerCount]->SetActive(true);
}

}  // namespace hl
