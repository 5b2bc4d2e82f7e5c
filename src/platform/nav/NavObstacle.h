#pragma once
// Marks its object's box as an obstacle: the navmesh leaves out the box's footprint, plus the
// agent radius around it. Described like NavGround, with a 1 x 1 x 1 box by default.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/nav/NavBox.h"

namespace hl {

class NavObstacle final : public Component {
  public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    NavBox WorldBox() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace hl
