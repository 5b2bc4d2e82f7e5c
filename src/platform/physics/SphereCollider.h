#pragma once
#include "platform/physics/Collider.h"

namespace hl {

// Under non-uniform scale the radius follows the largest axis.
class SphereCollider final : public Collider {
  public:
    float radius = 0.5f;  // [>= 0]

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ShapeKind::Sphere;
        s.radius = radius;
        return s;
    }
};

}  // namespace hl
