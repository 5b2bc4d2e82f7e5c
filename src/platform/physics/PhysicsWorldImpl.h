#pragma once
// Inside the physics world: its records, the solver and the grid, and the parts of a step.
// PhysicsWorld.cpp runs the step and the queries; PhysicsWorldMembership.cpp keeps the records
// as bodies and colliders enter and leave the world.
#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SolverBackend.h"
#include "platform/physics/TriggerEvents.h"
#include "platform/physics/TriggerGrid.h"

namespace hl {

struct PhysicsWorld::Impl {
    using BodyRec = physics::BodyRec;
    using ColliderRec = physics::ColliderRec;
    struct Hit {
        uint64_t key;
        int a;
        int b;
    };

    explicit Impl(PhysicsWorld* w) : owner(w), solver(state) {}

    // ---- entering and leaving the world -------------------------------------------------------
    void AddBody(RigidBody& rb);
    void RemoveBody(RigidBody& rb);
    void AddCollider(Collider& col);
    void RemoveCollider(Collider& col);
    int NewBodySlot();
    int NewColliderSlot();
    // Queue a record for the solver to rebuild at the next step.
    void MarkBody(int b);
    void MarkCollider(int c);
    void ReadBodyFields(BodyRec& b);
    void ReadColliderFields(ColliderRec& r);
    // The nearest body in the world on the collider's object or above it.
    int FindBody(const Collider& c) const;
    void Reassign(int c);
    void AdoptBelow(GameObject& go, const RigidBody& rb);
    // Bodies on the solver route, walked at every sub-step.
    void JoinSolverList(int b);
    void LeaveSolverList(int b);
    // Components outliving the world forget it.
    void ForgetComponents();

    // ---- the step, in its order ----------------------------------------------------------------
    void Step(float dt);
    void ReadScene(std::vector<int>& movedOwn, std::vector<int>& flagged);
    void ApplyStructure(const std::vector<int>& movedOwn, const std::vector<int>& flagged);
    void ParkKinematics();
    void Integrate(float dt);
    void FinishBodies(float dt);
    void PlaceColliders();
    void FindTouching(std::vector<Hit>& hits);
    static bool Touches(const ColliderRec& a, const ColliderRec& b);
    bool RefreshCollider(int c, bool beforeStep);
    bool MayHaveMoved(const ColliderRec& r) const;
    bool Parks(const BodyRec& b) const { return state.mode == physics::Mode::Grid && b.kinematic; }

    std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, int mask) const;

    PhysicsWorld* owner;
    physics::PhysicsState state;
    physics::SolverBackend solver;
    physics::TriggerGrid grid;
    physics::TriggerEvents events;
    int subSteps = 1;
    uint32_t nextProxy = 1;
    bool stepping = false;
    bool rebuildAll = false;
    std::vector<const Transform*> carriers;  // dynamic bodies with objects below, moved by the step
    std::vector<int> freeBodySlots;
    std::vector<int> freeColliderSlots;
    std::vector<int> leavingColliders;  // of a body leaving the world
    std::vector<int> dirtyBodies;
    std::vector<int> dirtyColliders;
    std::vector<int> solverBodies;
    physics::TriggerGrid nearGrid;
    std::vector<physics::TriggerGrid::Entry> nearEntries;
    uint64_t stepCount = 0;
    std::vector<physics::TriggerGrid::Entry> entries;
    std::vector<int> entrySlots;
    std::vector<Hit> hits;
    std::vector<std::pair<int, int>> pairs;  // of grid entries, as found
};

}  // namespace hl
