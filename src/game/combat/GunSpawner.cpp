/*
 * After a short wait, sorts the unlocked weapons by their saved "new" flag, then hands them out to
 * the pickup places. The first pass fills spawnableIndex and newItem; the second empties them,
 * newItem first, until places or weapons run out. The flags live in the save, so what is new in
 * one level is ordinary in the next.
 */
#include "game/combat/GunSpawner.h"

#include <string>

#include "game/flow/SaveKeys.h"
#include "game/flow/StoredValues.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/store/SaveStore.h"

namespace hl {

namespace {

void ShowMarker(GameObject& pickup) {
    if (Transform* marker = pickup.transform().GetChild(0)) marker->gameObject()->SetActive(true);
}

}  // namespace

void GunSpawner::Start() {
    StartRoutine(SpawnSystem());
}

// The clone becomes a child of the spawner but stands at the place's position and rotation.
GameObject* GunSpawner::Place(GameObject& prefab, Transform& place) {
    GameObject* clone =
        gameObject()->scene()->Instantiate(prefab, place.position(), place.rotation(), transform());
    // The crowd reads the weapon index from the name.
    clone->name = prefab.name;
    return clone;
}

Routine GunSpawner::SpawnSystem() {
    co_await Wait(kSpawnDelay);

    for (size_t i = 0; i < gunPrefabs.size(); ++i) {
        if (!gunPrefabs[i]) continue;
        const int index = static_cast<int>(i);
        if (StoredValues::WeaponStatus(index) == ItemStatus::Locked) continue;
        // If weapons 2 and 4 are both new, both flags are saved as 1 and newItem ends as 4; weapon
        // 2 joins the random ones from the next level on.
        if (SaveStore::GetInt(SaveKeys::NewStatus(index), 0) != 0) {
            spawnableIndex.push_back(index);
        } else {
            // Several new ones at once: each is marked as offered, the last one is placed.
            newItem = gunPrefabs[i];
            SaveStore::SetInt(SaveKeys::NewStatus(index), 1);
        }
    }

    for (size_t k = 0; k < spawnLocations.size(); ++k) {
        if (spawnableIndex.empty() && !newItem) break;
        Transform* place = spawnLocations[k].get();
        if (!place) continue;
        if (GameObject* prefab = newItem.get()) {
            newItem = ObjectRef<GameObject>();
            ShowMarker(*Place(*prefab, *place));
            continue;
        }
        // The list cannot be empty here: the check at the top of the loop passed and newItem is
        // null. Erasing the drawn entry is what prevents repeats.
        const int j = Random::Range(0, static_cast<int>(spawnableIndex.size()));
        const int index = spawnableIndex[static_cast<size_t>(j)];
        spawnableIndex.erase(spawnableIndex.begin() + j);
        GameObject* prefab = gunPrefabs[static_cast<size_t>(index)].get();
        if (!prefab) continue;
        GameObject* clone = Place(*prefab, *place);
        if (SaveStore::GetInt(SaveKeys::NewStatus(index), 0) == 0) {
            ShowMarker(*clone);
            SaveStore::SetInt(SaveKeys::NewStatus(index), 1);
        }
    }
}

}  // namespace hl
