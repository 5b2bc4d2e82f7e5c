/*
 * Collects forces for the next physics step and ties a body's stay in the world to being enabled.
 * OnEnable joins the scene's PhysicsWorld; OnDisable or the destructor leaves it, and RemoveBody
 * clears world_, so whichever comes second does nothing.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace hl {

void RigidBody::SetFreezeRotation(bool x, bool y, bool z) {
    freezeRotationX = x;
    freezeRotationY = y;
    freezeRotationZ = z;
}

void RigidBody::AddForce(const Vector3& v, ForceMode mode) {
    // Each mode has its own sum, so mass is not needed here and repeated calls add up.
    switch (mode) {
        case ForceMode::Force:
            force_ += v;
            break;
        case ForceMode::Acceleration:
            acceleration_ += v;
            break;
        case ForceMode::Impulse:
            impulse_ += v;
            break;
        case ForceMode::VelocityChange:
            velocityChange_ += v;
            break;
    }
}

void RigidBody::OnEnable() {
    if (gameObject() && gameObject()->scene())
        gameObject()->scene()->System<PhysicsWorld>().AddBody(*this);
}

void RigidBody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

RigidBody::~RigidBody() {
    if (world_) world_->RemoveBody(*this);
}

}  // namespace hl
