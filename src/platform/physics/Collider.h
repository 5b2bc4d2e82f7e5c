#pragma once
// Base of the box, sphere and capsule colliders. A collider is in the physics world while its
// object is shown and it is enabled; leaving and coming back makes every contact new.
// A trigger meets what overlaps it (OnTriggerEnter on both objects) and pushes nothing;
// a solid collider takes part in the solver. Sizes are in the object's space: the world
// size follows the transform's scale. A collider belongs to the nearest body on its object or
// above it, looked up when the collider or a body enters the world (moving it under another
// body takes effect when it is next shown).
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hl {

class PhysicsWorld;
class RigidBody;

enum class ShapeKind { Box, Sphere, Capsule };
enum class Axis { X, Y, Z };

// A collider's shape in its object's space, before scale.
struct ColliderShape {
    ShapeKind kind = ShapeKind::Box;
    Vector3 size{1, 1, 1};     // box: full edge lengths
    float radius = 0.5f;       // sphere, capsule
    float height = 2;          // capsule: end to end, caps included
    Axis direction = Axis::Y;  // capsule
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    Vector3 center{0, 0, 0};  // offset from the object's origin, in its space

    virtual ColliderShape shape() const = 0;

    // The body this collider belongs to while it is in the world; null when static or out.
    RigidBody* attachedRigidbody() const { return body_; }
    bool isInWorld() const { return world_ != nullptr; }
    // Increases with every collider made; queries return colliders in this order.
    uint64_t creationOrder() const { return creationOrder_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    RigidBody* body_ = nullptr;
    int slot_ = -1;
    uint64_t creationOrder_;
};

}  // namespace hl
