#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace hl {

// A group of gates on the track: passing one of them switches the whole group off and sinks it.
class DoorSystem final : public Component {
  public:
    static constexpr float kSinkDepth = 5;  // [units] below the group's position
    static constexpr float kSinkTime = 2;   // [s]

    std::vector<ObjectRef<GameObject>> doors;  // the group's gates, each with a collider

    // Switches off every gate's collider and lowers the group into the ground.
    void SetDisable();
};

}  // namespace hl
