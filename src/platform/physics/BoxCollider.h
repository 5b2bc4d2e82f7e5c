/*
 * Builds a fresh shape from size on each call, so the world notices edits by comparing shapes.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace hl {

class BoxCollider final : public Collider {
  public:
    Vector3 size{1, 1, 1};  // full edge lengths [>= 0]

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ShapeKind::Box;
        s.size = size;
        return s;
    }
};

}  // namespace hl
