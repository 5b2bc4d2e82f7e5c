#pragma once
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace hl {

// Hidden, reusable objects of the level: bullets and their explosions by bullet type (0-9),
// zombies by enemy type (0-5, the last never filled) and dead ordinary members. Owners retire
// an object by appending it to its list and hiding it; takers get the oldest one or null and
// then create from the template. Never filled in advance, never destroys anything.
class PoolController final : public Component {
  public:
    static inline ObjectRef<PoolController> instance;

    static constexpr int kBulletTypes = 10;
    static constexpr int kZombieTypes = 6;

    std::array<std::vector<ObjectRef<GameObject>>, kBulletTypes> bulletPool;
    std::array<std::vector<ObjectRef<GameObject>>, kBulletTypes> bulletExplosionPool;
    std::array<std::vector<ObjectRef<GameObject>>, kZombieTypes> zombiePool;
    std::vector<ObjectRef<GameObject>> characterPool;

    void Awake() override;

    // The oldest retired object of the list, removed from it; null when the list is empty.
    // [bulletType: 0-9, zombieType: 0-5]
    GameObject* GetBullet(int bulletType);
    GameObject* GetBulletExplosion(int bulletType);
    GameObject* GetZombie(int zombieType);
    GameObject* GetCharacter();

  private:
    static GameObject* TakeOldest(std::vector<ObjectRef<GameObject>>& list);
};

}  // namespace hl
