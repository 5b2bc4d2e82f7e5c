#pragma once
#include "game/props/PitDoors.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace hl {

// How a pit's doors open: a lava pit's slide apart, a spike pit's flip down.
enum class PoolType : int { LavaPool = 0, SpikePool = 1 };

// A pit under a pair of doors, on an object tagged "PoolSystem" with a trigger over the pit.
// Opened by its floor button's event list; zombies entering it while open fall in and report
// here (Enemy); after maxDropCount falls the doors close for good. The button cap stays down.
class PoolSystem final : public Component {
  public:
    PoolType poolType = PoolType::LavaPool;
    ObjectRef<GameObject> frontDoor;  // a lava pit slides it towards local +z
    ObjectRef<GameObject> rearDoor;   // a lava pit slides it towards local -z
    ObjectRef<GameObject> buttonObject;
    float maxDropCount = 5;  // falls after which the pit closes
    float currentDropCount = 0;
    bool isOpened = false;

    void OpenPool();
    void ClosePool();
    // One zombie fell in.
    void DropEnemy();

  private:
    PitDoors doors_;
};

}  // namespace hl
