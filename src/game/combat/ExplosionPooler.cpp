#include "game/combat/ExplosionPooler.h"

#include "game/combat/PoolController.h"
#include "platform/core/GameObject.h"

namespace hl {

// Hiding stops the routine, so each showing counts its own half second.
void ExplosionPooler::OnEnable() {
    StartRoutine(SendToPool());
}

Routine ExplosionPooler::SendToPool() {
    co_await Wait(kShowTime);
    PoolController* pool = PoolController::instance.get();
    if (pool && bulletType >= 0 && bulletType < PoolController::kBulletTypes)
        pool->bulletExplosionPool[bulletType].push_back(gameObject());
    gameObject()->SetActive(false);
}

}  // namespace hl
