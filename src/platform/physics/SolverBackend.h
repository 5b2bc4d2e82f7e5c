#pragma once
// The Bullet side of the physics world. Every Bullet type stays in SolverBackend.cpp; this header
// speaks in record slots of the shared PhysicsState. A body on the solver route becomes one
// Bullet body with a compound of its colliders (kept relative to the body as they were when it
// was built); colliders with an object of their own are placed from their poses.
#include <functional>
#include <memory>

#include "platform/physics/PhysicsState.h"

namespace hl::physics {

class SolverBackend {
  public:
    explicit SolverBackend(PhysicsState& state);
    ~SolverBackend();
    SolverBackend(const SolverBackend&) = delete;
    SolverBackend& operator=(const SolverBackend&) = delete;

    void SetGravity(const Vector3& g);

    // (Re)builds a body from its record (pose, flags, velocity, colliders); drops what was there.
    void BuildBody(int body);
    void DropBody(int body);
    // Gravity, drag, frozen axes and mass, without a rebuild.
    void ApplyBodyFlags(int body);
    // A kinematic body's pose for the coming sub-step, or a teleport of a dynamic one.
    void SetBodyPose(int body, const Pose& pose, bool teleport);
    void SetBodyVelocity(int body, const Vector3& v);
    // Acceleration through the coming sub-step (the solver clears it after each).
    void Accelerate(int body, const Vector3& a);
    void ReadBody(int body, Pose& pose, Vector3& velocity) const;

    void BuildCollider(int collider);
    void DropCollider(int collider);
    void MoveCollider(int collider);

    void Step(float dt);

    // Bullet mode: every collider pair that Bullet found touching in its last step.
    void CollectTouching(const std::function<void(int a, int b)>& pair) const;
    // Bullet mode: colliders met by a sphere swept from `from` to `to`, for collider `self`.
    void Sweep(int self, const Vector3& from, const Vector3& to, float radius,
               const std::function<void(int other)>& hit) const;

    int bodyCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hl::physics
