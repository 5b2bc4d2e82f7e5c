/*
 * Ties a collider to its scene's physics world: enabling adds it, and disabling or destruction
 * removes it while world_ is set.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace hl {

namespace {
uint64_t gNextCreationOrder = 1;
}  // namespace

Collider::Collider() : creationOrder_(gNextCreationOrder++) {}

Collider::~Collider() {
    // Does nothing for a collider that is in no world.
    if (world_) world_->RemoveCollider(*this);
}

void Collider::OnEnable() {
    if (gameObject() && gameObject()->scene())
        gameObject()->scene()->System<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

}  // namespace hl
