#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PairSet.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SolverBackend.h"
#include "platform/physics/TriggerGrid.h"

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

struct PhysicsWorld::Impl {
    struct Hit {
        uint64_t key;
        int a;
        int b;
    };
    struct Enter {
        ObjectRef<Collider> first;
        ObjectRef<Collider> second;
        uint64_t orderFirst;
        uint64_t orderSecond;
    };

    explicit Impl(PhysicsWorld* w) : owner(w), solver(state) {}

    // ---- records ----------------------------------------------------------------------------

    int NewBodySlot() {
        if (!freeBodySlots.empty()) {
            const int s = freeBodySlots.back();
            freeBodySlots.pop_back();
            return s;
        }
        state.bodies.emplace_back();
        return static_cast<int>(state.bodies.size()) - 1;
    }

    int NewColliderSlot() {
        if (!freeColliderSlots.empty()) {
            const int s = freeColliderSlots.back();
            freeColliderSlots.pop_back();
            return s;
        }
        state.colliders.emplace_back();
        return static_cast<int>(state.colliders.size()) - 1;
    }

    void MarkBody(int b) {
        if (b < 0) return;
        BodyRec& rec = state.bodies[b];
        if (!rec.dirty) {
            rec.dirty = true;
            dirtyBodies.push_back(b);
        }
    }

    void MarkCollider(int c) {
        ColliderRec& rec = state.colliders[c];
        if (!rec.dirty) {
            rec.dirty = true;
            dirtyColliders.push_back(c);
        }
    }

    void ReadBodyFields(BodyRec& b) {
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
    int FindBody(const Collider& c) const {
        for (Transform* t = c.transform(); t; t = t->parent())
            for (auto& comp : t->gameObject()->components())
                if (auto* rb = dynamic_cast<RigidBody*>(comp.get()))
                    if (rb->world_ == owner && rb->slot_ >= 0) return rb->slot_;
        return -1;
    }

    void Reassign(int c) {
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

    void AdoptBelow(GameObject& go, const RigidBody& rb) {
        for (auto& comp : go.components()) {
            if (auto* other = dynamic_cast<RigidBody*>(comp.get()))
                if (other != &rb && other->world_ == owner) return;  // a closer body owns these
        }
        for (auto& comp : go.components())
            if (auto* col = dynamic_cast<Collider*>(comp.get()))
                if (col->world_ == owner) Reassign(col->slot_);
        for (Transform* child : go.transform().children()) AdoptBelow(*child->gameObject(), rb);
    }

    void AddBody(RigidBody& rb) {
        if (rb.world_) return;
        const int slot = NewBodySlot();
        BodyRec& b = state.bodies[slot];
        b = BodyRec{};
        b.rb = &rb;
        b.transform = rb.transform();
        b.dirty = false;
        ReadBodyFields(b);
        b.velocity = rb.velocity;
        rb.world_ = owner;
        rb.slot_ = slot;
        MarkBody(slot);
        AdoptBelow(*rb.gameObject(), rb);
    }

    void RemoveBody(RigidBody& rb) {
        if (rb.world_ != owner) return;
        const int slot = rb.slot_;
        BodyRec& b = state.bodies[slot];
        solver.DropBody(slot);
        LeaveSolverList(slot);
        const std::vector<int> cols = std::move(b.colliders);
        b = BodyRec{};
        b.dirty = false;
        rb.world_ = nullptr;
        rb.slot_ = -1;
        freeBodySlots.push_back(slot);
        for (int c : cols) {
            state.colliders[c].body = -1;
            state.colliders[c].collider->body_ = nullptr;
            MarkCollider(c);
            Reassign(c);
        }
    }

    // Bodies on the solver route, walked at every sub-step.
    void JoinSolverList(int b) {
        if (state.bodies[b].solverIndex >= 0) return;
        state.bodies[b].solverIndex = static_cast<int>(solverBodies.size());
        solverBodies.push_back(b);
    }
    void LeaveSolverList(int b) {
        const int i = state.bodies[b].solverIndex;
        if (i < 0) return;
        solverBodies[i] = solverBodies.back();
        state.bodies[solverBodies[i]].solverIndex = i;
        solverBodies.pop_back();
        state.bodies[b].solverIndex = -1;
    }

    void ReadColliderFields(ColliderRec& r) {
        const Collider& c = *r.collider;
        r.trigger = c.isTrigger;
        r.layer = c.gameObject()->layer & 31;
        r.local = c.shape();
        r.localCenter = c.center;
    }

    void AddCollider(Collider& col) {
        if (col.world_) return;
        const int slot = NewColliderSlot();
        ColliderRec& r = state.colliders[slot];
        r = ColliderRec{};
        r.collider = &col;
        r.transform = col.transform();
        r.proxy = nextProxy++;
        r.order = col.creationOrder();
        r.dirty = false;
        ReadColliderFields(r);
        col.world_ = owner;
        col.slot_ = slot;
        MarkCollider(slot);
        Reassign(slot);
    }

    void RemoveCollider(Collider& col) {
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

    // ---- the step ---------------------------------------------------------------------------

    // Shape and pose from the transform and the component's fields; true when anything moved.
    bool RefreshCollider(int c, bool beforeStep) {
        ColliderRec& r = state.colliders[c];
        const Collider& col = *r.collider;
        const int layer = col.gameObject()->layer & 31;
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

    void ReadScene(std::vector<int>& movedOwn, std::vector<int>& flagged) {
        for (size_t i = 0; i < state.bodies.size(); ++i) {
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
            ColliderRec& r = state.colliders[i];
            if (!r.collider) continue;
            if (!r.fresh) r.startCenter = r.shape.center;
            const BodyRec* b = r.body >= 0 ? &state.bodies[r.body] : nullptr;
            if (r.fresh || !b || r.solver >= 0 || b->dirty || b->moved) {
                if (RefreshCollider(static_cast<int>(i), true) && r.solver >= 0)
                    movedOwn.push_back(static_cast<int>(i));
                if (b && b->moved && !b->kinematic)
                    r.startCenter = r.shape.center;  // no sweep across a jump
            }
            r.fresh = false;
        }
    }

    void ApplyStructure(const std::vector<int>& movedOwn, const std::vector<int>& flagged) {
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

    bool Parks(const BodyRec& b) const { return state.mode == Mode::Grid && b.kinematic; }

    // A kinematic body matters to the solver only where it can push a dynamic one: the crowd's
    // members cost Bullet nothing until zombies reach them. Each step, solid colliders of solver
    // bodies, grown by a margin that covers a step of fast motion, find kinematic-dynamic pairs;
    // a kinematic body joins Bullet when one is near, and leaves after a while without.
    void ParkKinematics() {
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
        if (anyKinematic && anyDynamic)
            nearGrid.FindPairs(nearEntries, state.layers, TriggerGrid::Meet::MarkedWithUnmarked,
                               [&](int a, int b) {
                                   const TriggerGrid::Entry& k =
                                       nearEntries[a].marked ? nearEntries[b] : nearEntries[a];
                                   state.bodies[k.id].nearStep = stepCount;
                               });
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

    void Integrate(float dt) {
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
    void FinishBodies(float dt) {
        const float h = dt / static_cast<float>(subSteps);
        for (size_t i = 0; i < state.bodies.size(); ++i) {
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
        }
    }

    void FindTouching(std::vector<Hit>& hits) {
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
                solver.Sweep(static_cast<int>(i), r.startCenter, r.shape.center,
                             r.shape.InnerRadius(),
                             [&](int other) { consider(static_cast<int>(i), other); });
            }
            return;
        }
        grid.FindPairs(entries, state.layers, TriggerGrid::Meet::AnyMarked, [&](int ea, int eb) {
            const int a = entrySlots[ea], b = entrySlots[eb];
            const ColliderRec& ra = state.colliders[a];
            const ColliderRec& rb = state.colliders[b];
            if (!state.CanTrigger(ra, rb)) return;
            if (Touches(ra, rb)) hits.push_back({PairKey(ra.proxy, rb.proxy), a, b});
        });
    }

    // Overlap at the end of the step, or a crossing during it by either side's sweep, taken
    // relative to the other's motion.
    static bool Touches(const ColliderRec& a, const ColliderRec& b) {
        if (Overlap(a.shape, b.shape)) return true;
        auto swept = [](const ColliderRec& m, const ColliderRec& o) {
            if (!m.swept) return false;
            const Vector3 from = m.startCenter + (o.shape.center - o.startCenter);
            return from != m.shape.center &&
                   SweptOverlap(from, m.shape.center, m.shape.InnerRadius(), o.shape);
        };
        return swept(a, b) || swept(b, a);
    }

    void Step(float dt) {
        if (stepping || dt <= 0) return;
        stepping = true;
        std::vector<int> movedOwn, flagged;
        ReadScene(movedOwn, flagged);
        ApplyStructure(movedOwn, flagged);
        ParkKinematics();
        Integrate(dt);
        FinishBodies(dt);
        // Where every collider ended up, and the grid's view of it: bounds grown back along
        // the way a continuous body came.
        entries.clear();
        entrySlots.clear();
        const bool grid = state.mode == Mode::Grid;
        for (size_t i = 0; i < state.colliders.size(); ++i) {
            ColliderRec& r = state.colliders[i];
            if (!r.collider) continue;
            RefreshCollider(static_cast<int>(i), false);
            r.swept = r.body >= 0 && state.bodies[r.body].continuous;
            if (!grid) continue;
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

        FindTouching(hits);
        // A pair touching now that did not after the last step has just met.
        enters.clear();
        touchingNext.Clear();
        for (const Hit& h : hits) {
            if (!touchingNext.Insert(h.key) || touching.Contains(h.key)) continue;
            const ColliderRec* a = &state.colliders[h.a];
            const ColliderRec* b = &state.colliders[h.b];
            if (a->order > b->order) std::swap(a, b);
            enters.push_back({a->collider, b->collider, a->order, b->order});
        }
        std::swap(touching, touchingNext);
        enterCount += static_cast<long long>(enters.size());

        stepping = false;

        std::sort(enters.begin(), enters.end(), [](const Enter& x, const Enter& y) {
            return x.orderFirst != y.orderFirst ? x.orderFirst < y.orderFirst
                                                : x.orderSecond < y.orderSecond;
        });
        const std::vector<Enter> batch = std::move(enters);
        enters.clear();
        for (const Enter& e : batch) {
            Deliver(e.first, e.second);
            Deliver(e.second, e.first);
        }
    }

    static bool BothIn(const ObjectRef<Collider>& a, const ObjectRef<Collider>& b) {
        const Collider* x = a.get();
        const Collider* y = b.get();
        return x && y && x->isInWorld() && y->isInWorld();
    }

    // OnTriggerEnter(other) on the components of self's object, then of its body's object.
    // Receivers are taken first (a handler may add or remove components), on a stack that a
    // handler stepping the world again may grow.
    void Deliver(const ObjectRef<Collider>& self, const ObjectRef<Collider>& other) {
        if (!BothIn(self, other)) return;
        GameObject* own = self->gameObject();
        RigidBody* body = self->attachedRigidbody();
        GameObject* bodyObject = body ? body->gameObject() : nullptr;
        const size_t first = receivers.size();
        auto collect = [&](GameObject* go) {
            const auto& comps = go->components();
            for (size_t i = 1; i < comps.size(); ++i) receivers.emplace_back(comps[i].get());
        };
        collect(own);
        if (bodyObject && bodyObject != own) collect(bodyObject);
        const size_t last = receivers.size();
        for (size_t i = first; i < last && BothIn(self, other); ++i) {
            Component* c = receivers[i].get();
            if (c && c->isActiveAndEnabled()) c->OnTriggerEnter(*other.get());
        }
        receivers.resize(first);
    }

    // ---- queries ----------------------------------------------------------------------------

    std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, int mask) const {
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

    void Reset() {
        touching.Clear();
        enters.clear();
    }

    PhysicsWorld* owner;
    PhysicsState state;
    SolverBackend solver;
    TriggerGrid grid;
    int subSteps = 1;
    uint32_t nextProxy = 1;
    bool stepping = false;
    bool rebuildAll = false;
    std::vector<int> freeBodySlots;
    std::vector<int> freeColliderSlots;
    std::vector<int> dirtyBodies;
    std::vector<int> dirtyColliders;
    std::vector<int> solverBodies;
    TriggerGrid nearGrid;
    std::vector<TriggerGrid::Entry> nearEntries;
    uint64_t stepCount = 0;
    std::vector<TriggerGrid::Entry> entries;
    std::vector<int> entrySlots;
    std::vector<Hit> hits;
    PairSet touching;      // pair keys overlapping after the last step
    PairSet touchingNext;  // filled by this step
    std::vector<ObjectRef<Component>> receivers;
    std::vector<Enter> enters;
    long long enterCount = 0;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(this)) {}

PhysicsWorld::~PhysicsWorld() {
    // Components outliving the world (only when a scene is torn down out of order) forget it.
    for (BodyRec& b : impl_->state.bodies)
        if (b.rb) {
            b.rb->world_ = nullptr;
            b.rb->slot_ = -1;
        }
    for (ColliderRec& r : impl_->state.colliders)
        if (r.collider) {
            r.collider->world_ = nullptr;
            r.collider->body_ = nullptr;
            r.collider->slot_ = -1;
        }
}

void PhysicsWorld::Run(Phase phase, Scene&) {
    if (phase == Phase::Physics) Step(Time::fixedDeltaTime);
}

void PhysicsWorld::Clear(Scene&) {
    impl_->Reset();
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
    s.touchingPairs = static_cast<int>(impl_->touching.size());
    s.enters = impl_->enterCount;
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
