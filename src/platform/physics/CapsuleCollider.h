#pragma once
#include "platform/physics/Collider.h"

namespace hl {

// A cylinder with hemispherical caps along one axis of its object. The height runs end to end,
// caps included; a height below twice the radius makes a sphere.
class CapsuleCollider final : public Collider {
  public:
    float radius = 0.5f;  // [>= 0]
    float height = 2;     // [>= 0]
    Axis direction = Axis::Y;

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ShapeKind::Capsule;
        s.radius = radius;
        s.height = height;
        s.direction = direction;
        return s;
    }
};

}  // namespace hl
