#pragma once
#include "game/props/PitDoors.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace hl {

// A second pit component driven only by event lists (zombies report falls to PoolSystem). Its
// doors always slide, like a lava pit's.
class SpikePoolSystem final : public Component {
  public:
    ObjectRef<GameObject> frontDoor;
    ObjectRef<GameObject> rearDoor;
    ObjectRef<GameObject> buttonObject;
    float maxDropCount = 5;
    float currentDropCount = 0;
    bool isOpened = false;

    void OpenPool();
    void ClosePool();
    void DropEnemy();

  private:
    PitDoors doors_;
};

}  // namespace hl
