#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RigidBody.h"

namespace hl {

using namespace physics;

namespace {

constexpr float kNearMargin = 0.5f;       // each side: 60 units/s of closing speed at 60 Hz
constexpr uint64_t kParkAfterSteps = 30;  // half a second without a dynamic body near

uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

Pose Interpolate(const Pose& a, const Pose& b, float t) {
    if (t >= 1) return b;
    return {glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t)};
}

}  // namespace

// Shape and pose from the transform and the component's fields; true when anything moved.
bool PhysicsWorld::Impl::RefreshCollider(int c, bool beforeStep) {
    ColliderRec& r = state.colliders[c];
    const Collider& col = *r.collider;
    const int layer = r.object->layer & 31;
    if (col.isTrigger != r.trigger || layer != r.layer) {
        r.trigger = col.isTrigger;
        r.layer = layer;
        MarkCollider(c);
        MarkBody(r.body);
    }
    const ColliderShape local = col.shape();
    const PoseKey key = PoseKey::Of(*r.transform);
    const bool shapeChanged = !(local == r.local) || col.center != r.localCenter;
    if (!r.fresh && !shapeChanged) {
        if (key == r.key) return false;
        if (key.SameTurnAndScale(r.key)) {
            // Moved without turning, as most things do: only the place changes.
            r.key = key;
            r.pose.position = key.Position();
            r.shape.center = r.pose.position + r.worldOffset;
            r.shape.bounds = {r.shape.center - r.boundsHalf, r.shape.center + r.boundsHalf};
            return true;
        }
    }
    r.local = local;
    r.localCenter = col.center;
    r.key = key;
    key.Decompose(r.pose, r.scale);
    r.scaled = ScaleShape(r.local, r.localCenter, r.scale);
    r.shape = PlaceShape(r.scaled, r.pose);
    r.worldOffset = r.pose.rotation * r.scaled.center;
    r.boundsHalf = (r.shape.bounds.max - r.shape.bounds.min) * 0.5f;
    if (r.fresh && beforeStep) r.startCenter = r.shape.center;
    // A solver shape is rebuilt when its size changes, not when it moves.
    if (!(r.scaled == r.built)) {
        if (r.solver >= 0) MarkCollider(c);
        if (r.body >= 0 && state.bodies[r.body].solver >= 0 && state.InCompound(r))
            MarkBody(r.body);
    }
    return true;
}

void PhysicsWorld::Impl::ReadScene(std::vector<int>& movedOwn, std::vector<int>& flagged) {
    for (size_t i = 0; i < state.bodies.size(); ++i) {
        PrefetchRecord(state.bodies, i + kRecordAhead, offsetof(BodyRec, colliders));
        PrefetchBody(state.bodies, i + kPrefetchAhead);
        BodyRec& b = state.bodies[i];
        if (!b.rb) continue;
        RigidBody& rb = *b.rb;
        if (rb.isKinematic != b.kinematic || rb.continuous != b.continuous) {
            ReadBodyFields(b);
            MarkBody(static_cast<int>(i));
        } else if (rb.useGravity != b.useGravity || rb.mass != b.mass || rb.drag != b.drag ||
                   rb.angularDrag != b.angularDrag || rb.freezeRotationX != b.freeze[0] ||
                   rb.freezeRotationY != b.freeze[1] || rb.freezeRotationZ != b.freeze[2]) {
            ReadBodyFields(b);
            flagged.push_back(static_cast<int>(i));
        }
        // Velocity written by code and forces added since the last step; a kinematic body
        // drops them.
        if (b.kinematic) {
            b.acceleration = Vector3(0);
            b.velocityChanged = false;
        } else {
            const float mass = std::max(rb.mass, 1e-4f);
            const Vector3 dv = rb.impulse_ / mass + rb.velocityChange_;
            b.acceleration = rb.force_ / mass + rb.acceleration_;
            b.velocityChanged = rb.velocity != b.velocity || dv != Vector3(0);
            b.velocity = rb.velocity + dv;
        }
        rb.force_ = rb.acceleration_ = rb.impulse_ = rb.velocityChange_ = Vector3(0);
        const PoseKey key = PoseKey::Of(*b.transform);
        b.moved = b.fresh || !(key == b.key);
        if (!b.moved) continue;
        Vector3 scale;
        key.Decompose(b.pose, scale);
        b.key = key;
        if (b.fresh) {
            b.startPose = b.pose;
            b.fresh = false;
        } else if (!b.kinematic && b.route == BodyRoute::Solver && !b.dirty) {
            // Moved by code: a kinematic body goes there through the step, a dynamic one jumps.
            solver.SetBodyPose(static_cast<int>(i), b.pose, true);
        }
    }
    // Colliders of bodies that nothing moved since the last step are where it left them;
    // their fields are read again after the step.
    for (size_t i = 0; i < state.colliders.size(); ++i) {
        PrefetchRecord(state.colliders, i + kRecordAhead, 64);
        PrefetchBodyOf(state.colliders, state.bodies, i + kBodyOfAhead);
        ColliderRec& r = state.colliders[i];
        if (!r.collider) continue;
        if (!r.fresh) r.startCenter = r.shape.center;
        if (const size_t a = i + kPrefetchAhead; a < state.colliders.size()) {
            // Only those refreshed below: the others stay where the last step left them.
            const ColliderRec& ahead = state.colliders[a];
            const BodyRec* b = ahead.body >= 0 ? &state.bodies[ahead.body] : nullptr;
            if (ahead.fresh || !b || ahead.solver >= 0 || b->dirty || b->moved)
                PrefetchCollider(state.colliders, a);
        }
        const BodyRec* b = r.body >= 0 ? &state.bodies[r.body] : nullptr;
        r.readBefore = r.fresh || !b || r.solver >= 0 || b->dirty || b->moved;
        if (r.readBefore) {
            if (RefreshCollider(static_cast<int>(i), true) && r.solver >= 0)
                movedOwn.push_back(static_cast<int>(i));
            if (b && b->moved && !b->kinematic)
                r.startCenter = r.shape.center;  // no sweep across a jump
        }
        r.fresh = false;
    }
}

void PhysicsWorld::Impl::ApplyStructure(const std::vector<int>& movedOwn,
                                        const std::vector<int>& flagged) {
    if (rebuildAll) {
        rebuildAll = false;
        for (size_t i = 0; i < state.bodies.size(); ++i)
            if (state.bodies[i].rb) MarkBody(static_cast<int>(i));
        for (size_t i = 0; i < state.colliders.size(); ++i)
            if (state.colliders[i].collider) MarkCollider(static_cast<int>(i));
    }
    for (int c : movedOwn)
        if (!state.colliders[c].dirty) solver.MoveCollider(c);
    for (int b : flagged)
        if (!state.bodies[b].dirty && state.bodies[b].route == BodyRoute::Solver)
            solver.ApplyBodyFlags(b);
    for (size_t k = 0; k < dirtyBodies.size(); ++k) {
        const int b = dirtyBodies[k];
        BodyRec& rec = state.bodies[b];
        if (!rec.rb || !rec.dirty) continue;
        rec.dirty = false;
        rec.route = state.RouteOf(rec);
        if (rec.route == BodyRoute::Solver) {
            // A kinematic body out of the solver stays out until something comes near.
            if (!(Parks(rec) && rec.solver < 0)) solver.BuildBody(b);
            JoinSolverList(b);
        } else {
            solver.DropBody(b);
            LeaveSolverList(b);
        }
        for (int c : rec.colliders) MarkCollider(c);
    }
    dirtyBodies.clear();
    for (int c : dirtyColliders) {
        ColliderRec& r = state.colliders[c];
        if (!r.collider || !r.dirty) continue;
        r.dirty = false;
        if (state.HasOwnObject(r))
            solver.BuildCollider(c);
        else
            solver.DropCollider(c);
    }
    dirtyColliders.clear();
}

// A kinematic body matters to the solver only where it can push a dynamic one: the crowd's
// members cost Bullet nothing until zombies reach them. Each step, solid colliders of solver
// bodies, grown by a margin that covers a step of fast motion, find kinematic-dynamic pairs;
// a kinematic body joins Bullet when one is near, and leaves after a while without.
void PhysicsWorld::Impl::ParkKinematics() {
    if (state.mode != Mode::Grid) return;
    ++stepCount;
    nearEntries.clear();
    bool anyKinematic = false, anyDynamic = false;
    for (int b : solverBodies) {
        const BodyRec& rec = state.bodies[b];
        for (int c : rec.colliders) {
            const ColliderRec& cr = state.colliders[c];
            if (cr.trigger) continue;
            TriggerGrid::Entry e;
            e.id = b;
            e.bounds = {cr.shape.bounds.min - Vector3(kNearMargin),
                        cr.shape.bounds.max + Vector3(kNearMargin)};
            e.layer = cr.layer;
            e.marked = !rec.kinematic;
            nearEntries.push_back(e);
            (rec.kinematic ? anyKinematic : anyDynamic) = true;
        }
    }
    if (anyKinematic && anyDynamic) {
        nearGrid.FindPairs(nearEntries, state.layers, TriggerGrid::Meet::MarkedWithUnmarked, pairs);
        for (const auto& [a, b] : pairs) {
            const TriggerGrid::Entry& k = nearEntries[a].marked ? nearEntries[b] : nearEntries[a];
            state.bodies[k.id].nearStep = stepCount;
        }
    }
    for (int b : solverBodies) {
        BodyRec& rec = state.bodies[b];
        if (!rec.kinematic) continue;
        if (rec.nearStep == stepCount) {
            if (rec.solver < 0) {
                rec.startPose = rec.pose;
                solver.BuildBody(b);
            }
        } else if (rec.solver >= 0 && stepCount - rec.nearStep > kParkAfterSteps) {
            solver.DropBody(b);
        }
    }
}

void PhysicsWorld::Impl::Integrate(float dt) {
    for (int b : solverBodies) {
        const BodyRec& rec = state.bodies[b];
        if (!rec.kinematic && rec.velocityChanged) solver.SetBodyVelocity(b, rec.velocity);
    }
    const float h = dt / static_cast<float>(subSteps);
    for (int s = 1; s <= subSteps; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(subSteps);
        for (int b : solverBodies) {
            const BodyRec& rec = state.bodies[b];
            if (rec.kinematic)
                solver.SetBodyPose(b, Interpolate(rec.startPose, rec.pose, t), false);
            else if (rec.acceleration != Vector3(0))
                solver.Accelerate(b, rec.acceleration);
        }
        solver.Step(h);
    }
}

// Free bodies move here, in the solver's order (drag, then forces, then motion); every
// dynamic body is written back to its transform.
void PhysicsWorld::Impl::FinishBodies(float dt) {
    const float h = dt / static_cast<float>(subSteps);
    carriers.clear();
    for (size_t i = 0; i < state.bodies.size(); ++i) {
        PrefetchRecord(state.bodies, i + kRecordAhead, offsetof(BodyRec, colliders));
        PrefetchBody(state.bodies, i + kPrefetchAhead);
        BodyRec& b = state.bodies[i];
        if (!b.rb) continue;
        Transform& t = *b.transform;
        if (b.kinematic || b.route == BodyRoute::None) {
            b.startPose = b.pose;
            continue;
        }
        if (b.route == BodyRoute::Solver) {
            solver.ReadBody(static_cast<int>(i), b.pose, b.velocity);
            t.SetPositionAndRotation(b.pose.position, b.pose.rotation);
        } else {
            const float keep = std::exp(-std::max(b.drag, 0.0f) * h);
            const Vector3 a = (b.useGravity ? state.gravity : Vector3(0)) + b.acceleration;
            for (int s = 0; s < subSteps; ++s) {
                b.velocity = b.velocity * keep + a * h;
                b.pose.position += b.velocity * h;
            }
            t.SetPosition(b.pose.position);  // nothing turns a free body
        }
        b.key = PoseKey::Of(t);
        b.startPose = b.pose;
        b.rb->velocity = b.velocity;
        if (!t.children().empty()) carriers.push_back(&t);
    }
}

void PhysicsWorld::Impl::FindTouching(std::vector<Hit>& hits) {
    hits.clear();
    auto consider = [&](int a, int b) {
        const ColliderRec& ra = state.colliders[a];
        const ColliderRec& rb = state.colliders[b];
        if (state.CanTrigger(ra, rb)) hits.push_back({PairKey(ra.proxy, rb.proxy), a, b});
    };
    if (state.mode == Mode::Bullet) {
        solver.CollectTouching(consider);
        for (size_t i = 0; i < state.colliders.size(); ++i) {
            const ColliderRec& r = state.colliders[i];
            if (!r.collider || !r.swept || r.startCenter == r.shape.center) continue;
            solver.Sweep(static_cast<int>(i), r.startCenter, r.shape.center, r.shape.InnerRadius(),
                         [&](int other) { consider(static_cast<int>(i), other); });
        }
        return;
    }
    grid.FindPairs(entries, state.layers, TriggerGrid::Meet::AnyMarked, pairs);
    for (const auto& [ea, eb] : pairs) {
        const int a = entrySlots[ea], b = entrySlots[eb];
        const ColliderRec& ra = state.colliders[a];
        const ColliderRec& rb = state.colliders[b];
        if (!state.CanTrigger(ra, rb)) continue;
        if (Touches(ra, rb)) hits.push_back({PairKey(ra.proxy, rb.proxy), a, b});
    }
}

// Overlap at the end of the step, or a crossing during it by either side's sweep, taken
// relative to the other's motion.
bool PhysicsWorld::Impl::Touches(const ColliderRec& a, const ColliderRec& b) {
    if (Overlap(a.shape, b.shape)) return true;
    auto swept = [](const ColliderRec& m, const ColliderRec& o) {
        if (!m.swept) return false;
        const Vector3 from = m.startCenter + (o.shape.center - o.startCenter);
        return from != m.shape.center &&
               SweptOverlap(from, m.shape.center, m.shape.InnerRadius(), o.shape);
    };
    return swept(a, b) || swept(b, a);
}

// One fixed step, in order.
void PhysicsWorld::Impl::Step(float dt) {
    if (stepping || dt <= 0) return;
    stepping = true;
    std::vector<int> movedOwn, flagged;
    ReadScene(movedOwn, flagged);       // what code wrote: fields, velocities, forces, poses
    ApplyStructure(movedOwn, flagged);  // rebuild what the solver holds where that changed
    ParkKinematics();                   // kinematic bodies in the solver only where needed
    Integrate(dt);                      // the solver's sub-steps
    FinishBodies(dt);                   // free bodies move; dynamic ones go to their transforms
    PlaceColliders();                   // where every collider ended up
    FindTouching(hits);                 // pairs touching now, or crossed during the step
    events.Begin();
    for (const Hit& h : hits) {
        ColliderRec& a = state.colliders[h.a];
        ColliderRec& b = state.colliders[h.b];
        events.Touch(h.key, a.collider, a.order, b.collider, b.order);
    }
    events.End();
    stepping = false;
    events.Deliver();  // after the step, outside the solver
}

// Whether the step may have moved a collider read before it: no code runs during the step, so
// only the dynamic bodies written back, and what hangs below them, moved.
bool PhysicsWorld::Impl::MayHaveMoved(const ColliderRec& r) const {
    if (!r.readBefore) return true;
    if (r.body >= 0) {
        const BodyRec& b = state.bodies[r.body];
        if (!b.kinematic && b.route != BodyRoute::None) return true;
    }
    if (carriers.empty()) return false;
    for (const Transform* t = r.transform->parent(); t; t = t->parent())
        if (std::binary_search(carriers.begin(), carriers.end(), t)) return true;
    return false;
}

// Re-reads every collider after the step that it may have moved, or that was not read before
// it, and gives the grid its view of it: bounds grown back along the way a continuous body came.
void PhysicsWorld::Impl::PlaceColliders() {
    entries.clear();
    entrySlots.clear();
    std::sort(carriers.begin(), carriers.end());
    const bool toGrid = state.mode == Mode::Grid;
    for (size_t i = 0; i < state.colliders.size(); ++i) {
        PrefetchRecord(state.colliders, i + kRecordAhead, offsetof(ColliderRec, scale));
        PrefetchBodyOf(state.colliders, state.bodies, i + kBodyOfAhead);
        if (const size_t a = i + kPrefetchAhead; a < state.colliders.size()) {
            const ColliderRec& ahead = state.colliders[a];
            const BodyRec* b = ahead.body >= 0 ? &state.bodies[ahead.body] : nullptr;
            if (!ahead.readBefore || !carriers.empty() || (b && !b->kinematic))
                PrefetchCollider(state.colliders, a);
        }
        ColliderRec& r = state.colliders[i];
        if (!r.collider) continue;
        if (MayHaveMoved(r)) RefreshCollider(static_cast<int>(i), false);
        r.swept = r.body >= 0 && state.bodies[r.body].continuous;
        if (!toGrid) continue;
        TriggerGrid::Entry e;
        e.id = static_cast<int>(i);
        e.bounds = r.shape.bounds;
        if (r.swept) {
            const Vector3 back = r.startCenter - r.shape.center;
            e.bounds.Add({r.shape.bounds.min + back, r.shape.bounds.max + back});
        }
        e.layer = r.layer;
        e.marked = r.trigger;
        entries.push_back(e);
        entrySlots.push_back(static_cast<int>(i));
    }
}

std::vector<Collider*> PhysicsWorld::Impl::OverlapSphere(const Vector3& centre, float radius,
                                                         int mask) const {
    std::vector<Collider*> out;
    const Aabb box{centre - Vector3(radius), centre + Vector3(radius)};
    for (const ColliderRec& r : state.colliders) {
        if (!r.collider) continue;
        const Collider& col = *r.collider;
        const int layer = col.gameObject()->layer & 31;
        if (!(static_cast<uint32_t>(mask) & (1u << layer))) continue;
        const PoseKey key = PoseKey::Of(*r.transform);
        const ColliderShape local = col.shape();
        WorldShape shape = r.shape;
        if (r.fresh || !(key == r.key) || !(local == r.local) || col.center != r.localCenter) {
            Pose pose;
            Vector3 scale;
            key.Decompose(pose, scale);
            shape = PlaceShape(ScaleShape(local, col.center, scale), pose);
        }
        if (shape.bounds.Overlaps(box) && SphereOverlap(centre, radius, shape))
            out.push_back(r.collider);
    }
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) {
        return a->creationOrder() < b->creationOrder();
    });
    return out;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(this)) {}

PhysicsWorld::~PhysicsWorld() {
    impl_->ForgetComponents();  // only when a scene is torn down out of order
}

void PhysicsWorld::Run(Phase phase, Scene&) {
    if (phase == Phase::Physics) Step(Time::fixedDeltaTime);
}

void PhysicsWorld::Clear(Scene&) {
    impl_->events.Reset();
}

void PhysicsWorld::Step(float dt) {
    impl_->Step(dt);
}

Vector3 PhysicsWorld::gravity() const {
    return impl_->state.gravity;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    impl_->state.gravity = g;
    impl_->solver.SetGravity(g);
    for (size_t i = 0; i < impl_->state.bodies.size(); ++i)
        if (impl_->state.bodies[i].rb && impl_->state.bodies[i].route == BodyRoute::Solver)
            impl_->solver.ApplyBodyFlags(static_cast<int>(i));
}

int PhysicsWorld::subSteps() const {
    return impl_->subSteps;
}
void PhysicsWorld::SetSubSteps(int n) {
    impl_->subSteps = std::clamp(n, 1, 16);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (impl_->state.layers.Collides(a, b) == collide) return;
    impl_->state.layers.Set(a, b, collide);
    impl_->rebuildAll = true;  // Bullet keeps the pairs it found: let it find them again
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    return impl_->state.layers.Collides(a, b);
}

PhysicsWorld::Broadphase PhysicsWorld::broadphase() const {
    return impl_->state.mode == Mode::Bullet ? Broadphase::Bullet : Broadphase::Grid;
}

void PhysicsWorld::SetBroadphase(Broadphase mode) {
    const Mode m = mode == Broadphase::Bullet ? Mode::Bullet : Mode::Grid;
    if (impl_->state.mode == m) return;
    impl_->state.mode = m;
    impl_->rebuildAll = true;
}

void PhysicsWorld::SetGridCellSize(float size) {
    if (size > 0) impl_->grid.SetCellSize(size);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& centre, float radius,
                                                   int layerMask) const {
    return impl_->OverlapSphere(centre, radius, layerMask);
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats s;
    for (const ColliderRec& r : impl_->state.colliders) s.colliders += r.collider ? 1 : 0;
    for (const BodyRec& b : impl_->state.bodies)
        s.freeBodies += b.rb && b.route == BodyRoute::Free ? 1 : 0;
    s.solverBodies = impl_->solver.bodyCount();
    s.touchingPairs = impl_->events.touchingCount();
    s.enters = impl_->events.enterCount();
    return s;
}

void PhysicsWorld::AddBody(RigidBody& body) {
    impl_->AddBody(body);
}
void PhysicsWorld::RemoveBody(RigidBody& body) {
    impl_->RemoveBody(body);
}
void PhysicsWorld::AddCollider(Collider& collider) {
    impl_->AddCollider(collider);
}
void PhysicsWorld::RemoveCollider(Collider& collider) {
    impl_->RemoveCollider(collider);
}

}  // namespace hl
