/*
 * Places set-piece zombies by cloning a template under a parent and drawing standing places
 * without repetition.
 */
#include "game/enemies/KinematicEnemySpawnSystem.h"

#include "game/enemies/Enemy.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

namespace hl {

Enemy* SpawnSetPieceEnemy(const GameObject& prefab, Transform& parent) {
    Scene* scene = parent.gameObject()->scene();
    GameObject* go = scene->Instantiate(prefab, &parent);
    go->transform().SetLocalPosition(Vector3(0, 0, 0));
    Enemy* enemy = go->GetComponent<Enemy>();
    if (!enemy) scene->Destroy(go);
    return enemy;
}

Transform* TakeRandomPlace(std::vector<ObjectRef<Transform>>& places) {
    // Places that no longer exist are dropped before the draw, so the index falls on a live one
    // and null means the list is used up.
    std::erase_if(places, [](const ObjectRef<Transform>& p) { return !p; });
    if (places.empty()) return nullptr;
    const int i = Random::Range(0, static_cast<int>(places.size()));
    Transform* place = places[static_cast<size_t>(i)].get();
    places.erase(places.begin() + i);
    return place;
}

}  // namespace hl
