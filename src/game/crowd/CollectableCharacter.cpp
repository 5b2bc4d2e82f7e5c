#include "game/crowd/CollectableCharacter.h"

#include "game/crowd/CharacterParent.h"
#include "game/enemies/EnemySpawner.h"
#include "game/services/SFXMenager.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace hl {

void CollectableCharacter::OnTriggerEnter(Collider& other) {
    // Several contacts can arrive in one step before the destruction takes effect.
    if (isTaken_) return;
    GameObject* go = other.gameObject();
    Scene* scene = gameObject()->scene();
    if (go->CompareTag("Player")) {
        CharacterParent* crowd = CharacterParent::instance.get();
        if (!crowd) return;
        isTaken_ = true;
        crowd->CharacterSpawn(1, false);
        if (SFXMenager* sfx = SFXMenager::instance) sfx->PlayJoinSound();
        scene->Destroy(gameObject());
    } else if (go->CompareTag("Enemy")) {
        isTaken_ = true;
        if (enemyPrefab) {
            Transform& t = *transform();
            GameObject* zombie = scene->Instantiate(*enemyPrefab, t.position(), t.rotation());
            // Counted by the spawner in charge: the level cannot be won while it lives.
            if (EnemySpawner* spawner = EnemySpawner::instance.get())
                spawner->AddCollectableEnemy(zombie);
        }
        scene->Destroy(gameObject());
    }
}

}  // namespace hl
