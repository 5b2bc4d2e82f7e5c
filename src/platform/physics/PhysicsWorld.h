#pragma once
// The scene's physics: scene.System<PhysicsWorld>(). Each fixed step (Phase::Physics, once per
// Time::fixedDeltaTime) reads the transforms that code moved, runs the solver in sub-steps,
// writes dynamic bodies back to their transforms, finds trigger contacts that started during
// the step, and then, outside the solver, calls OnTriggerEnter.
//
// Who moves what:
//   static collider (no body)  stays where its transform is; moving it by code is allowed
//   kinematic body             follows its transform; pushes dynamic bodies on its way
//   dynamic body               moved by the solver; a transform written by code teleports it
//
// Trigger enter: for a pair of colliders of which at least one is a trigger and at least one
// belongs to a body (not the same body), whose layers collide, once when they start to overlap
// (or cross within one step, for continuous bodies). Both sides hear it: every enabled component
// of the collider's object, and of its body's object when the body sits on an ancestor. A side
// is skipped when, by the time it is called, either collider has left the world.
//
// Bodies go where they are cheapest. What has a solid collider goes to the solver (Bullet);
// a kinematic one joins it only while a dynamic body is near enough to be pushed. Bodies with
// only triggers (bullets, projectiles) are integrated here, in the solver's order. Every trigger
// contact is found by a uniform grid keyed by the layer pairs that can meet, with swept tests
// for continuous bodies. Broadphase::Bullet routes everything through Bullet instead (triggers
// as objects without contact response, sweeps as Bullet sweep tests), to compare the two; there
// Bullet sees contacts where the step began, so an enter may come one step later than with the
// grid.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace hl {

class Collider;
class RigidBody;

class PhysicsWorld final : public SceneSystem {
  public:
    enum class Broadphase { Grid, Bullet };

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Run(Phase phase, Scene& scene) override;
    void Clear(Scene& scene) override;

    // One fixed step of dt seconds (Run calls it with Time::fixedDeltaTime).
    void Step(float dt);

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);
    int subSteps() const;
    void SetSubSteps(int n);  // solver steps per fixed step [1, 16]
    // Layers 0..31; every pair collides until told otherwise. Symmetric.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;
    Broadphase broadphase() const;
    void SetBroadphase(Broadphase mode);  // rebuilds what the world holds
    void SetGridCellSize(float size);     // [> 0], default 2

    // Colliders in the world whose shape meets the sphere, on a layer of layerMask, in creation
    // order. Shapes are taken where their transforms are now.
    std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius,
                                         int layerMask = -1) const;

    struct Stats {
        int colliders = 0;
        int solverBodies = 0;   // bodies that Bullet moves or collides
        int freeBodies = 0;     // dynamic bodies integrated without the solver
        int touchingPairs = 0;  // trigger pairs overlapping after the last step
        long long enters = 0;   // trigger enter events found so far
    };
    Stats stats() const;

    // Called by the components as they enter and leave the world.
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace hl
