/*
 * Start shows the marker while the flag saved under this object's name is zero, then stores 1 so
 * later pickups hide it.
 */
#include "game/combat/GunSystem.h"

#include "game/flow/SaveKeys.h"
#include "platform/store/SaveStore.h"

namespace hl {

void GunSystem::Start() {
    const std::string key = SaveKeys::PickupNewStatus(gameObject()->name);
    GameObject* marker = newObject.get();
    if (SaveStore::GetInt(key, 0) != 0) {
        if (marker) marker->SetActive(false);
        return;
    }
    if (marker) marker->SetActive(true);
    SaveStore::SetInt(key, 1);
}

}  // namespace hl
