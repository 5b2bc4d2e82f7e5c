#include "game/combat/PoolController.h"

namespace hl {

void PoolController::Awake() {
    instance = this;
}

// Front removal keeps each list first-in-first-out. An entry whose object was destroyed
// meanwhile (not by the pool) is dropped rather than handed out.
GameObject* PoolController::TakeOldest(std::vector<ObjectRef<GameObject>>& list) {
    while (!list.empty()) {
        GameObject* go = list.front().get();
        list.erase(list.begin());
        if (go) return go;
    }
    return nullptr;
}

GameObject* PoolController::GetBullet(int bulletType) {
    if (bulletType < 0 || bulletType >= kBulletTypes) return nullptr;
    return TakeOldest(bulletPool[bulletType]);
}

GameObject* PoolController::GetBulletExplosion(int bulletType) {
    if (bulletType < 0 || bulletType >= kBulletTypes) return nullptr;
    return TakeOldest(bulletExplosionPool[bulletType]);
}

GameObject* PoolController::GetZombie(int zombieType) {
    if (zombieType < 0 || zombieType >= kZombieTypes) return nullptr;
    return TakeOldest(zombiePool[zombieType]);
}

GameObject* PoolController::GetCharacter() {
    return TakeOldest(characterPool);
}

}  // namespace hl
