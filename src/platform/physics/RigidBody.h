#pragma once
// A body moved by the physics step (dynamic) or by its own transform (kinematic). Colliders on
// its object, and on descendants without a body of their own, belong to it; a collider that
// belongs to no body is static. Fields may be written at any time: the next step applies them.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hl {

class PhysicsWorld;

enum class ForceMode {
    Force,           // mass * length / s^2, acts through the next step
    Impulse,         // mass * length / s, changes the velocity at the next step
    VelocityChange,  // length / s, like Impulse without the mass
    Acceleration,    // length / s^2, like Force without the mass
};

class RigidBody final : public Component {
  public:
    float mass = 1;            // [> 0]
    bool isKinematic = false;  // follows its transform; forces and velocity do not move it
    bool useGravity = true;
    float drag = 0;  // velocity decays as e^(-drag * seconds) [>= 0]
    float angularDrag = 0.05f;
    bool freezeRotationX = false;  // world axes, as the solver sees them
    bool freezeRotationY = false;
    bool freezeRotationZ = false;
    // Swept collision for small fast bodies, so that they meet what they cross within one step.
    bool continuous = false;
    // Run state: written back after every step; a value written by code is used from the next.
    Vector3 velocity{0, 0, 0};

    void SetVelocity(const Vector3& v) { velocity = v; }
    void SetKinematic(bool on) { isKinematic = on; }
    void SetUseGravity(bool on) { useGravity = on; }
    void SetFreezeRotation(bool x, bool y, bool z);
    // Applied at the next physics step (nothing changes before it); ignored while kinematic.
    void AddForce(const Vector3& v, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;
    ~RigidBody() override;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
    Vector3 force_{0, 0, 0};  // Force + Acceleration * mass, for the next step
    Vector3 acceleration_{0, 0, 0};
    Vector3 impulse_{0, 0, 0};
    Vector3 velocityChange_{0, 0, 0};
};

}  // namespace hl
