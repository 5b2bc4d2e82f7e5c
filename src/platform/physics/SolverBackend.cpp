/*
 * Turns body and collider records into Bullet objects, steps the world, and reads poses and
 * contacts back out. A Bullet object lives in a slot of `objects`; the slot number is kept in the
 * record's `solver` and in the object's user index, so each can be found from the other. The Build
 * calls drop what the record had, fill a slot and only then add the object to the world, while the
 * Drop calls free the slot for reuse. New poses go in before Step, and results are read after it.
 */
#include "platform/physics/SolverBackend.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace hl::physics {

namespace {

constexpr float kMinSize = 1e-3f;  // Bullet shapes need some size; scale tweens start at 0

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
// The component order differs: this constructor takes w first, Bullet's takes it last.
Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
btTransform ToBt(const Pose& p) {
    return btTransform(ToBt(p.rotation), ToBt(p.position));
}

// Bullet keeps a raw pointer to a shape, so the caller must hold the result for as long as an
// object or compound uses it.
std::unique_ptr<btCollisionShape> MakeShape(const ScaledShape& s) {
    std::unique_ptr<btCollisionShape> shape;
    switch (s.kind) {
        case ShapeKind::Box: {
            const Vector3 he = glm::max(s.halfExtents, Vector3(kMinSize));
            auto box = std::make_unique<btBoxShape>(ToBt(he));
            // The margin lies inside a box: a thin box needs a thinner one.
            const float smallest = std::min({he.x, he.y, he.z});
            // A smallest half extent of 0.02 with a margin of 0.04 gets a margin of 0.01. Bullet's
            // box keeps its outer size when the margin changes.
            if (smallest < 2 * box->getMargin()) box->setMargin(smallest * 0.5f);
            shape = std::move(box);
            break;
        }
        case ShapeKind::Sphere:
            shape = std::make_unique<btSphereShape>(std::max(s.radius, kMinSize));
            break;
        case ShapeKind::Capsule: {
            const float r = std::max(s.radius, kMinSize);
            // Bullet's capsule height runs between the cap centres: a half segment of 0.5 with
            // radius 0.25 gives h = 1 and a full length of 1.5. With next to no segment left, a
            // sphere does the same job.
            const float h = 2 * s.halfSegment;
            if (h <= kMinSize)
                shape = std::make_unique<btSphereShape>(r);
            else if (s.direction == Axis::X)
                shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (s.direction == Axis::Z)
                shape = std::make_unique<btCapsuleShapeZ>(r, h);
            else
                shape = std::make_unique<btCapsuleShape>(r, h);
            break;
        }
    }
    return shape;
}

// The origin is the shape's centre, not the pose's position, because these Bullet shapes are
// centred on their own origin. The collider's offset is thus already included.
btTransform ColliderTransform(const ColliderRec& c) {
    return btTransform(ToBt(c.pose.rotation), ToBt(c.shape.center));
}

}  // namespace

struct SolverBackend::Impl {
    // One Bullet object: a body with its compound, or one collider on its own.
    struct Object {
        std::unique_ptr<btCollisionObject> obj;
        std::unique_ptr<btCompoundShape> compound;        // bodies of more than one collider
        // World transform of the Bullet body = body pose * offset. Whatever passes a pose in or
        // out must apply it or undo it; it stays identity for a compound.
        btTransform offset = btTransform::getIdentity();  // body of one: its shape from the body
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        std::vector<int> colliders;  // by child index
        int body = -1;               // the body record it belongs to
        // One bit per layer, joined over all colliders of the object: layers 1 and 3 give binary
        // 1010. The mask joins their matrix rows the same way.
        uint32_t layers = 0;
        uint32_t collideMask = 0;
        bool isBody = false;
        bool dynamic = false;
        bool response = true;

        // An index outside the list, such as the -1 Bullet gives for a shape without children,
        // falls back to the first collider. The result is -1 only when the object has no
        // colliders.
        int ColliderAt(int child) const {
            if (child >= 0 && child < static_cast<int>(colliders.size())) return colliders[child];
            return colliders.empty() ? -1 : colliders[0];
        }
    };

    // Pairs worth Bullet's time: something dynamic against something solid, or (Bullet mode)
    // a trigger against anything when a body is involved; never two parts of one body.
    struct Filter : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const Object& a = impl->ObjectOf(static_cast<btCollisionObject*>(p0->m_clientObject));
            const Object& b = impl->ObjectOf(static_cast<btCollisionObject*>(p1->m_clientObject));
            // A body of -1 means none, so two colliders without a body do not count as parts of
            // the same one.
            if (a.body >= 0 && a.body == b.body) return false;
            // Tested per object: one allowed pair of layers lets the whole pair through. Looking
            // from a to b alone is enough as long as the layer matrix is symmetric.
            if (!(a.layers & b.collideMask)) return false;
            if (a.response && b.response) return a.dynamic || b.dynamic;
            return a.body >= 0 || b.body >= 0;
        }
    };

    explicit Impl(PhysicsState& s)
        : state(s), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        filter.impl = this;
        // Pairs for moved proxies in one pass per step, not one tree query per moved proxy:
        // the crowd's members all move every step.
        broadphase.m_deferedcollide = true;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Bullet then refreshes bounds in a step only for active objects. Sleeping static ones
        // depend on MoveCollider for theirs.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(ToBt(s.gravity));
    }

    // The objects are declared after the world and so would be destroyed before it, yet Bullet's
    // world destructor still walks the objects it holds. They are therefore taken out first.
    ~Impl() {
        for (auto& o : objects)
            if (o) Remove(*o);
        objects.clear();
    }

    const Object& ObjectOf(const btCollisionObject* obj) const {
        return *objects[obj->getUserIndex()];
    }

    // The slot returned is empty; the caller must fill it before its object enters the world,
    // since ObjectOf follows the user index without a check.
    int NewSlot() {
        if (!freeSlots.empty()) {
            const int s = freeSlots.back();
            freeSlots.pop_back();
            return s;
        }
        objects.emplace_back();
        return static_cast<int>(objects.size()) - 1;
    }

    void Remove(Object& o) {
        if (o.isBody)
            world.removeRigidBody(static_cast<btRigidBody*>(o.obj.get()));
        else
            world.removeCollisionObject(o.obj.get());
    }

    // Takes the record's own slot field and sets it to -1, so a second drop does nothing. The
    // object leaves the world while it is still alive, because the world holds only a raw pointer
    // to it.
    void Drop(int& slot) {
        if (slot < 0) return;
        Remove(*objects[slot]);
        if (objects[slot]->isBody) --bodies;
        objects[slot].reset();
        freeSlots.push_back(slot);
        slot = -1;
    }

    btRigidBody* BodyOf(int body) const {
        const int s = state.bodies[body].solver;
        return s < 0 ? nullptr : static_cast<btRigidBody*>(objects[s]->obj.get());
    }

    PhysicsState& state;
    // Declaration order matters from here to `world`: it is built on the four members above it and
    // must be destroyed before them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    Filter filter;
    std::vector<std::unique_ptr<Object>> objects;
    std::vector<int> freeSlots;
    int bodies = 0;
};

SolverBackend::SolverBackend(PhysicsState& state) : impl_(std::make_unique<Impl>(state)) {}
SolverBackend::~SolverBackend() = default;

void SolverBackend::SetGravity(const Vector3& g) {
    // Bullet hands the new value on to active bodies that do not have world gravity disabled.
    // ApplyBodyFlags reads state.gravity instead, so the two must be kept equal.
    impl_->world.setGravity(ToBt(g));
}

void SolverBackend::BuildBody(int body) {
    Impl& m = *impl_;
    DropBody(body);
    BodyRec& rec = m.state.bodies[body];
    auto o = std::make_unique<Impl::Object>();
    o->isBody = true;
    o->body = body;
    o->dynamic = !rec.kinematic;
    const Quaternion inv = glm::inverse(rec.pose.rotation);
    bool solid = false;
    std::vector<btTransform> locals;
    for (int c : rec.colliders) {
        ColliderRec& cr = m.state.colliders[c];
        if (!m.state.InCompound(cr)) continue;
        // Moves the collider into the body's frame: for an unrotated body at (10, 0, 0), a centre
        // at (10, 1, 0) becomes (0, 1, 0).
        locals.emplace_back(ToBt(inv * cr.pose.rotation),
                            ToBt(inv * (cr.shape.center - rec.pose.position)));
        o->shapes.push_back(MakeShape(cr.scaled));
        o->colliders.push_back(c);
        o->layers |= 1u << cr.layer;
        o->collideMask |= m.state.layers.Row(cr.layer);
        solid |= !cr.trigger;
        // Keeps what this build used, since later changes to the record do not reach the Bullet
        // object by themselves.
        cr.built = cr.scaled;
        cr.builtTrigger = cr.trigger;
        cr.builtLayer = cr.layer;
    }
    o->response = solid;
    // One convex shape where possible: Bullet sweeps only convex bodies for continuous collision.
    btCollisionShape* shape = nullptr;
    if (o->shapes.size() == 1) {
        // The Bullet body then sits at the collider's centre, which also becomes its centre of
        // mass; with a compound that is the body's own position.
        o->offset = locals[0];
        shape = o->shapes[0].get();
    } else {
        // A body with no colliders in the compound comes here too and gets an empty one.
        o->compound = std::make_unique<btCompoundShape>(false, static_cast<int>(o->shapes.size()));
        for (size_t i = 0; i < o->shapes.size(); ++i)
            o->compound->addChildShape(locals[i], o->shapes[i].get());
        shape = o->compound.get();
    }
    // Bullet reads mass 0 as immovable, so a dynamic body is kept just above it.
    const float mass = rec.kinematic ? 0.0f : std::max(rec.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = ToBt(rec.pose) * o->offset;
    auto rb = std::make_unique<btRigidBody>(info);
    int flags = rb->getCollisionFlags();
    if (rec.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!solid) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb->setCollisionFlags(flags);
    // Keeps the body active, so its bounds are refreshed in each step and it does not fall asleep.
    rb->setActivationState(DISABLE_DEACTIVATION);
    const int slot = m.NewSlot();
    rb->setUserIndex(slot);
    btRigidBody* raw = rb.get();
    o->obj = std::move(rb);
    m.objects[slot] = std::move(o);
    // The default groups do not matter here: the filter callback takes the place of Bullet's own
    // group and mask test for pairs.
    m.world.addRigidBody(raw);
    ++m.bodies;
    rec.solver = slot;
    // Must follow both the slot assignment, which BodyOf needs, and addRigidBody, which gives a
    // dynamic body the world's gravity and would overwrite a zero set earlier.
    ApplyBodyFlags(body);
    if (!rec.kinematic) raw->setLinearVelocity(ToBt(rec.velocity));
}

void SolverBackend::DropBody(int body) {
    impl_->Drop(impl_->state.bodies[body].solver);
}

void SolverBackend::ApplyBodyFlags(int body) {
    Impl& m = *impl_;
    const BodyRec& rec = m.state.bodies[body];
    btRigidBody* rb = m.BodyOf(body);
    if (!rb || rec.kinematic) return;
    const Impl::Object& o = *m.objects[rec.solver];
    // The flag decides whether later changes of world gravity reach the body; setGravity decides
    // what acts on it now. Both are needed.
    if (rec.useGravity) {
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(ToBt(m.state.gravity));
    } else {
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
    // Bullet multiplies velocity by (1 - damping)^dt, so this form yields exp(-drag * dt): drag 2
    // over a step of 0.02 keeps about 0.961 of the speed. Negative drag counts as 0.
    rb->setDamping(1 - std::exp(-std::max(rec.drag, 0.0f)),
                   1 - std::exp(-std::max(rec.angularDrag, 0.0f)));
    rb->setAngularFactor(
        btVector3(rec.freeze[0] ? 0 : 1, rec.freeze[1] ? 0 : 1, rec.freeze[2] ? 0 : 1));
    const float mass = std::max(rec.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    o.obj->getCollisionShape()->calculateLocalInertia(mass, inertia);
    rb->setMassProps(mass, inertia);
    // setMassProps changes only the local inertia; this carries it over to the world-space tensor.
    rb->updateInertiaTensor();
    // Sized by the smallest collider: inner radii of 0.5 and 0.2 give a threshold of 0.1 and a
    // swept sphere of 0.16. A body with response has at least one collider, so the starting
    // maximum does not survive. A threshold of 0 turns the sweep off.
    if (rec.continuous && o.response) {
        float inner = std::numeric_limits<float>::max();
        for (int c : o.colliders) inner = std::min(inner, m.state.colliders[c].shape.InnerRadius());
        inner = std::max(inner, kMinSize);
        rb->setCcdMotionThreshold(inner * 0.5f);
        rb->setCcdSweptSphereRadius(inner * 0.8f);
    } else {
        rb->setCcdMotionThreshold(0);
    }
}

void SolverBackend::SetBodyPose(int body, const Pose& pose, bool teleport) {
    btRigidBody* rb = impl_->BodyOf(body);
    if (!rb) return;
    const btTransform t = ToBt(pose) * impl_->objects[impl_->state.bodies[body].solver]->offset;
    rb->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the gap between its interpolation transform
    // and its new one: 0.1 over a step of 0.02 pushes others at speed 5. A teleport closes the
    // gap, so the jump gives no push.
    if (teleport) rb->setInterpolationWorldTransform(t);
}

void SolverBackend::SetBodyVelocity(int body, const Vector3& v) {
    if (btRigidBody* rb = impl_->BodyOf(body)) rb->setLinearVelocity(ToBt(v));
}

void SolverBackend::Accelerate(int body, const Vector3& a) {
    btRigidBody* rb = impl_->BodyOf(body);
    if (!rb || rb->getInvMass() <= 0) return;
    // Force is mass times acceleration: at mass 4 the inverse is 0.25, and an acceleration of 10
    // becomes a force of 40. Immovable bodies have inverse mass 0 and were turned away above.
    rb->applyCentralForce(ToBt(a) / rb->getInvMass());
}

// Leaves both outputs untouched when the body has no Bullet object.
void SolverBackend::ReadBody(int body, Pose& pose, Vector3& velocity) const {
    const btRigidBody* rb = impl_->BodyOf(body);
    if (!rb) return;
    const btTransform t = rb->getWorldTransform() *
                          impl_->objects[impl_->state.bodies[body].solver]->offset.inverse();
    pose.position = FromBt(t.getOrigin());
    pose.rotation = glm::normalize(FromBt(t.getRotation()));
    velocity = FromBt(rb->getLinearVelocity());
}

// Gives the collider an object of its own, placed by its own pose. It still carries the body's
// index, so the filter keeps it from pairing with that body's other parts, but it does not count
// in `bodies`.
void SolverBackend::BuildCollider(int collider) {
    Impl& m = *impl_;
    DropCollider(collider);
    ColliderRec& cr = m.state.colliders[collider];
    auto o = std::make_unique<Impl::Object>();
    o->body = cr.body;
    o->response = !cr.trigger;
    o->layers = 1u << cr.layer;
    o->collideMask = m.state.layers.Row(cr.layer);
    o->colliders.push_back(collider);
    auto shape = MakeShape(cr.scaled);
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(shape.get());
    obj->setWorldTransform(ColliderTransform(cr));
    int flags =
        cr.body >= 0 ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (cr.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    // Static objects stay asleep: Bullet then leaves their bounds alone until we move them.
    obj->setActivationState(cr.body >= 0 ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    const int slot = m.NewSlot();
    obj->setUserIndex(slot);
    btCollisionObject* raw = obj.get();
    o->shapes.push_back(std::move(shape));
    o->obj = std::move(obj);
    m.objects[slot] = std::move(o);
    m.world.addCollisionObject(raw);
    cr.solver = slot;
    cr.built = cr.scaled;
    cr.builtTrigger = cr.trigger;
    cr.builtLayer = cr.layer;
}

void SolverBackend::DropCollider(int collider) {
    impl_->Drop(impl_->state.colliders[collider].solver);
}

void SolverBackend::MoveCollider(int collider) {
    Impl& m = *impl_;
    const ColliderRec& cr = m.state.colliders[collider];
    if (cr.solver < 0) return;
    btCollisionObject* obj = m.objects[cr.solver]->obj.get();
    obj->setWorldTransform(ColliderTransform(cr));
    // Needed for static colliders: they sleep, so a step would keep using their old bounds.
    m.world.updateSingleAabb(obj);
}

void SolverBackend::Step(float dt) {
    // With a maximum of 0 sub-steps Bullet takes a single step of exactly dt and carries no time
    // over, which leaves the step size to the caller.
    impl_->world.stepSimulation(dt, 0, dt);
}

// Reports a pair once per touching point, in whichever order Bullet holds the two, so the callback
// must accept repeats and either order.
void SolverBackend::CollectTouching(const std::function<void(int, int)>& pair) const {
    Impl& m = *impl_;
    const int n = m.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* man = m.dispatcher.getManifoldByIndexInternal(i);
        const Impl::Object& a = m.ObjectOf(man->getBody0());
        const Impl::Object& b = m.ObjectOf(man->getBody1());
        for (int j = 0; j < man->getNumContacts(); ++j) {
            const btManifoldPoint& pt = man->getContactPoint(j);
            // Manifolds also keep points that are close but still apart; a distance of exactly 0
            // counts as touching.
            if (pt.getDistance() > 0) continue;
            const int ca = a.ColliderAt(pt.m_index0), cb = b.ColliderAt(pt.m_index1);
            if (ca >= 0 && cb >= 0) pair(ca, cb);
        }
    }
}

void SolverBackend::Sweep(int self, const Vector3& from, const Vector3& to, float radius,
                          const std::function<void(int)>& hit) const {
    const Impl& m = *impl_;
    const ColliderRec& me = m.state.colliders[self];
    struct AllHits : btCollisionWorld::ConvexResultCallback {
        const Impl* impl = nullptr;
        int body = -1;
        uint32_t mask = 0;
        const std::function<void(int)>* hit = nullptr;
        bool needsCollision(btBroadphaseProxy* p) const override {
            const Object& o = impl->ObjectOf(static_cast<btCollisionObject*>(p->m_clientObject));
            if (body >= 0 && o.body == body) return false;
            return (o.layers & mask) != 0;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
            const Object& o = impl->ObjectOf(r.m_hitCollisionObject);
            // For a compound Bullet passes the child's number as the triangle index; a lone convex
            // shape comes without shape info.
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            const int c = o.ColliderAt(child);
            if (c >= 0) (*hit)(c);
            return m_closestHitFraction;  // keep 1: every hit, not the closest
        }
        using Object = Impl::Object;
    } cb;
    cb.impl = &m;
    cb.body = me.body;
    cb.mask = m.state.layers.Row(me.layer);
    cb.hit = &hit;
    // The sphere and the callback live only for this call, as the sweep runs to its end before
    // returning.
    const btSphereShape sphere(std::max(radius, kMinSize));
    const btQuaternion id(0, 0, 0, 1);
    m.world.convexSweepTest(&sphere, btTransform(id, ToBt(from)), btTransform(id, ToBt(to)), cb);
}

int SolverBackend::bodyCount() const {
    return impl_->bodies;
}

}  // namespace hl::physics
