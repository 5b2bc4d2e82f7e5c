#pragma once
// Marks its object's box as ground for the scene's navmesh: the box's top face is walkable.
// The box is `size` at `center`, both in the object's own space, so the object's scale and yaw
// apply (pitch and roll do not: ground is level). The default is a flat 1 x 1 rectangle through
// the object's origin, which a ground tile's scale stretches to the tile. The mesh is built from
// where the boxes are when it is (re)built: moving a ground afterwards does not rebuild it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/nav/NavBox.h"

namespace hl {

class NavGround final : public Component {
  public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 0, 1};

    // The box in world space.
    NavBox WorldBox() const;

    void OnEnable() override;
    void OnDisable() override;
};

// World box of a local box on a transform: scaled, moved and turned by its yaw only.
NavBox WorldNavBox(const Transform& t, const Vector3& center, const Vector3& size);

}  // namespace hl
