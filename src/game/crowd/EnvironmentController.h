#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace hl {

// Markers of the track's left and right edges, for whoever needs the track's width.
class EnvironmentController final : public Component {
  public:
    static inline ObjectRef<EnvironmentController> instance;

    ObjectRef<Transform> pathLeftEdge;
    ObjectRef<Transform> pathRightEdge;

    void Awake() override;
};

}  // namespace hl
