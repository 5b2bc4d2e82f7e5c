// Bodies and colliders entering and leaving the physics world. A collider belongs to the
// nearest body on its object or above it; when either side comes or goes, the colliders
// concerned find their body again and what the solver holds is rebuilt at the next step.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RigidBody.h"

namespace hl {

using namespace physics;

// Hands out slots in the record arrays, taking a freed one before growing the array, so a slot's
// index stays valid for as long as its owner is in the world. A component finds its record through
// world_ and slot_, and the record points back at the component; both directions are set on entry
// and cleared on leaving. Bodies and colliders may enter in either order: AddBody walks down to
// claim colliders and AddCollider looks up for a body, both through Reassign. A reused slot is
// reset by AddBody or AddCollider, not here.
int PhysicsWorld::Impl::NewBodySlot() {
    if (!freeBodySlots.empty()) {
        const int s = freeBodySlots.back();
        freeBodySlots.pop_back();
        return s;
    }
    state.bodies.emplace_back();
    return static_cast<int>(state.bodies.size()) - 1;
}

int PhysicsWorld::Impl::NewColliderSlot() {
    if (!freeColliderSlots.empty()) {
        const int s = freeColliderSlots.back();
        freeColliderSlots.pop_back();
        return s;
    }
    state.colliders.emplace_back();
    return static_cast<int>(state.colliders.size()) - 1;
}

// Accepts -1, which stands for no body, and does nothing then. While the dirty flag is set,
// further calls add nothing to the queue, so several changes before a step cost one entry.
void PhysicsWorld::Impl::MarkBody(int b) {
    if (b < 0) return;
    BodyRec& rec = state.bodies[b];
    if (!rec.dirty) {
        rec.dirty = true;
        dirtyBodies.push_back(b);
    }
}

void PhysicsWorld::Impl::MarkCollider(int c) {
    ColliderRec& rec = state.colliders[c];
    if (!rec.dirty) {
        rec.dirty = true;
        dirtyColliders.push_back(c);
    }
}

void PhysicsWorld::Impl::ReadBodyFields(BodyRec& b) {
    const RigidBody& rb = *b.rb;
    b.kinematic = rb.isKinematic;
    b.continuous = rb.continuous;
    b.useGravity = rb.useGravity;
    b.mass = rb.mass;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.freeze[0] = rb.freezeRotationX;
    b.freeze[1] = rb.freezeRotationY;
    b.freeze[2] = rb.freezeRotationZ;
}

// The nearest body in the world on the collider's object or above it.
int PhysicsWorld::Impl::FindBody(const Collider& c) const {
    // Starts at the collider's own object, so a body there wins over one on a parent. A disabled
    // body has slot_ -1 and is passed over, which lets the search go on to the next ancestor.
    for (Transform* t = c.transform(); t; t = t->parent())
        for (auto& comp : t->gameObject()->components())
            if (auto* rb = dynamic_cast<RigidBody*>(comp.get()))
                if (rb->world_ == owner && rb->slot_ >= 0) return rb->slot_;
    return -1;
}

// Keeps three things in agreement: the record's body index, the list in the body's record and the
// component's body_. Both the old and the new body are marked, since each has a changed set of
// colliders. With an unchanged body it returns before marking anything, so a caller that needs a
// rebuild anyway must mark the collider itself.
void PhysicsWorld::Impl::Reassign(int c) {
    ColliderRec& rec = state.colliders[c];
    const int body = FindBody(*rec.collider);
    if (body == rec.body) return;
    if (rec.body >= 0) {
        std::erase(state.bodies[rec.body].colliders, c);
        MarkBody(rec.body);
    }
    rec.body = body;
    rec.collider->body_ = body >= 0 ? state.bodies[body].rb : nullptr;
    if (body >= 0) {
        state.bodies[body].colliders.push_back(c);
        MarkBody(body);
    }
    MarkCollider(c);
}

void PhysicsWorld::Impl::AdoptBelow(GameObject& go, const RigidBody& rb) {
    // All components are checked before any collider is reassigned, so the order of components on
    // the object does not matter. Returning here also skips the whole subtree, whose colliders
    // have a nearer body than rb.
    for (auto& comp : go.components()) {
        if (auto* other = dynamic_cast<RigidBody*>(comp.get()))
            if (other != &rb && other->world_ == owner) return;  // a closer body owns these
    }
    for (auto& comp : go.components())
        if (auto* col = dynamic_cast<Collider*>(comp.get()))
            if (col->world_ == owner) Reassign(col->slot_);
    for (Transform* child : go.transform().children()) AdoptBelow(*child->gameObject(), rb);
}

void PhysicsWorld::Impl::AddBody(RigidBody& rb) {
    if (rb.world_) return;
    const int slot = NewBodySlot();
    BodyRec& b = state.bodies[slot];
    std::vector<int> room = std::move(b.colliders);
    room.clear();
    b = BodyRec{};
    b.colliders = std::move(room);
    b.rb = &rb;
    b.transform = rb.transform();
    b.dirty = false;
    ReadBodyFields(b);
    b.velocity = rb.velocity;
    // Must be set before AdoptBelow: FindBody only accepts a body whose world_ and slot_ are
    // filled in, so the colliders below would not find this one.
    rb.world_ = owner;
    rb.slot_ = slot;
    MarkBody(slot);
    AdoptBelow(*rb.gameObject(), rb);
}

void PhysicsWorld::Impl::RemoveBody(RigidBody& rb) {
    if (rb.world_ != owner) return;
    const int slot = rb.slot_;
    BodyRec& b = state.bodies[slot];
    // Both calls come before the record is reset; LeaveSolverList reads solverIndex from it, and
    // without that the slot would stay in solverBodies.
    solver.DropBody(slot);
    LeaveSolverList(slot);
    // The slot keeps the room of its list for the next body: a pooled bullet comes back often.
    std::vector<int>& cols = leavingColliders;
    cols.assign(b.colliders.begin(), b.colliders.end());
    std::vector<int> room = std::move(b.colliders);
    room.clear();
    b = BodyRec{};
    b.colliders = std::move(room);
    b.dirty = false;
    rb.world_ = nullptr;
    rb.slot_ = -1;
    freeBodySlots.push_back(slot);
    for (int c : cols) {
        ColliderRec& r = state.colliders[c];
        // Cleared before Reassign, which would otherwise try to take the collider off the list of
        // a record already reset. The mark is needed because Reassign returns early when no other
        // body is found.
        r.body = -1;
        r.collider->body_ = nullptr;
        MarkCollider(c);
        // A collider on an object being hidden leaves right after its body: no new home.
        if (r.collider->gameObject()->activeInHierarchy()) Reassign(c);
    }
}

// Bodies on the solver route, walked at every sub-step.
void PhysicsWorld::Impl::JoinSolverList(int b) {
    if (state.bodies[b].solverIndex >= 0) return;
    state.bodies[b].solverIndex = static_cast<int>(solverBodies.size());
    solverBodies.push_back(b);
}

// Removes in constant time by moving the last entry into the gap, so the list keeps no order. From
// [4, 7, 9], leaving 7 (index 1) gives [4, 9] and body 9 gets solverIndex 1. The final write of -1
// must come last: when b is itself the last entry, the line that updates the moved body has just
// written i to it.
void PhysicsWorld::Impl::LeaveSolverList(int b) {
    const int i = state.bodies[b].solverIndex;
    if (i < 0) return;
    solverBodies[i] = solverBodies.back();
    state.bodies[solverBodies[i]].solverIndex = i;
    solverBodies.pop_back();
    state.bodies[b].solverIndex = -1;
}

void PhysicsWorld::Impl::ReadColliderFields(ColliderRec& r) {
    const Collider& c = *r.collider;
    r.trigger = c.isTrigger;
    // The mask keeps the layer within 0..31 whatever the object holds: 35 becomes 3.
    r.layer = c.gameObject()->layer & 31;
    r.local = c.shape();
    r.localCenter = c.center;
}

void PhysicsWorld::Impl::AddCollider(Collider& col) {
    if (col.world_) return;
    const int slot = NewColliderSlot();
    ColliderRec& r = state.colliders[slot];
    r = ColliderRec{};
    r.collider = &col;
    r.transform = col.transform();
    r.object = col.gameObject();
    // A new number on each entry, whereas slots are reused, so two stays in the same slot can be
    // told apart.
    r.proxy = nextProxy++;
    r.order = col.creationOrder();
    r.dirty = false;
    ReadColliderFields(r);
    col.world_ = owner;
    col.slot_ = slot;
    MarkCollider(slot);
    Reassign(slot);
}

void PhysicsWorld::Impl::RemoveCollider(Collider& col) {
    if (col.world_ != owner) return;
    const int slot = col.slot_;
    ColliderRec& r = state.colliders[slot];
    if (r.body >= 0) {
        std::erase(state.bodies[r.body].colliders, slot);
        MarkBody(r.body);
    }
    solver.DropCollider(slot);
    r = ColliderRec{};
    r.dirty = false;
    col.world_ = nullptr;
    col.body_ = nullptr;
    col.slot_ = -1;
    freeColliderSlots.push_back(slot);
}

// After this, a component's later OnDisable or destructor finds world_ null and does not call into
// a world that is gone. Slots without a component are passed over.
void PhysicsWorld::Impl::ForgetComponents() {
    for (BodyRec& b : state.bodies)
        if (b.rb) {
            b.rb->world_ = nullptr;
            b.rb->slot_ = -1;
        }
    for (ColliderRec& r : state.colliders)
        if (r.collider) {
            r.collider->world_ = nullptr;
            r.collider->body_ = nullptr;
            r.collider->slot_ = -1;
        }
}

}  // namespace hl
