// The web edition's solver: Bullet's own WebAssembly build (ammojs-typed), held by
// SolverBackendBridge.js. Bullet objects live in the other module; this side keeps what the
// desktop backend keeps in its objects (colliders by child, body, layers) and the shape-to-body
// offset, and crosses over with flat float arrays, a few calls a body a step.
//
// In grid mode every solver object is solid, so the desktop's pair filter reduces to the layer
// matrix (as Bullet's group and mask) plus Bullet's own rule that static and kinematic objects
// never pair; same-body pairs cannot occur. Bullet mode (a benchmark's alternative) finds
// touching pairs by whole object and has no sweep here.
#include "platform/physics/SolverBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

extern "C" {
// Children: 14 floats each (kind, half extents, radius, half segment, axis, local position,
// local rotation x y z w). Transforms: position then rotation x y z w.
int hl_solver_create(float gx, float gy, float gz);
// Must come after every other call for this world; Impl's destructor makes it, when no slot is
// used any more.
void hl_solver_destroy(int world);
void hl_solver_gravity(int world, float gx, float gy, float gz);
int hl_solver_add_body(int world, const float* children, int count, float mass,
                       const float* transform, int kinematic, int solid, int group, int mask);
int hl_solver_add_object(int world, const float* child, const float* transform, int kinematic,
                         int trigger, int group, int mask);
void hl_solver_remove(int world, int id);
void hl_solver_body_flags(int world, int id, int useGravity, float gx, float gy, float gz,
                          float linearDamping, float angularDamping, float fx, float fy, float fz,
                          float mass, float ccdThreshold, float ccdRadius);
void hl_solver_set_transform(int world, int id, const float* transform, int teleport);
void hl_solver_set_velocity(int world, int id, float x, float y, float z);
void hl_solver_force(int world, int id, float x, float y, float z);
// Fills ten floats: position, rotation x y z w, then linear velocity, as ReadBody unpacks them.
void hl_solver_read(int world, int id, float* out);
void hl_solver_move_object(int world, int id, const float* transform);
void hl_solver_step(int world, float dt);
// `capacity` counts pairs, not ints, so `out` needs twice that many ints. The result can exceed
// `capacity`, which tells the caller to ask again with more room.
int hl_solver_touching(int world, int* out, int capacity);
}

namespace hl::physics {

namespace {

constexpr float kMinSize = 1e-3f;  // Bullet shapes need some size; scale tweens start at 0

void PutPose(const Pose& p, float* out) {
    out[0] = p.position.x;
    out[1] = p.position.y;
    out[2] = p.position.z;
    out[3] = p.rotation.x;
    out[4] = p.rotation.y;
    out[5] = p.rotation.z;
    out[6] = p.rotation.w;
}

// The quaternion constructor takes w first while the array holds it last, hence in[6] leading.
// Normalizing removes the drift of float rotations.
Pose GetPose(const float* in) {
    return {{in[0], in[1], in[2]}, glm::normalize(Quaternion(in[6], in[3], in[4], in[5]))};
}

// Places b, given in a's space, into the space a is given in. The order matters: Compose(body,
// offset) gives the shape's world pose.
Pose Compose(const Pose& a, const Pose& b) {
    return {a.position + a.rotation * b.position, a.rotation * b.rotation};
}

// Compose(p, Inverse(p)) is the identity. The position has to be turned back as well as negated,
// since Compose rotates it again.
Pose Inverse(const Pose& p) {
    const Quaternion inv = glm::inverse(p.rotation);
    return {inv * -p.position, inv};
}

// The shape as the bridge builds it, with its place in the body.
void PutChild(const ScaledShape& s, const Pose& local, float* out) {
    out[0] = static_cast<float>(s.kind == ShapeKind::Box ? 0 : s.kind == ShapeKind::Sphere ? 1 : 2);
    const Vector3 he = glm::max(s.halfExtents, Vector3(kMinSize));
    out[1] = he.x;
    out[2] = he.y;
    out[3] = he.z;
    out[4] = std::max(s.radius, kMinSize);
    out[5] = s.halfSegment;
    out[6] = static_cast<float>(s.direction == Axis::X ? 0 : s.direction == Axis::Z ? 2 : 1);
    PutPose(local, out + 7);
}

// Keeps the low 16 bits and reads them as a signed short, so 0xFFFF becomes -1 and 0x8000 becomes
// -32768. The bit pattern, not the number, is what matters for a group or mask.
int Bits16(uint32_t mask) {
    return static_cast<int>(static_cast<int16_t>(mask & 0xFFFFu));
}

}  // namespace

struct SolverBackend::Impl {
    struct Object {
        int id = -1;    // in the bridge
        Pose offset{};  // body of one collider: its shape from the body
        std::vector<int> colliders;
        int body = -1;
        bool isBody = false;
        bool response = true;

        // An index outside the list falls back to the first collider; an object without colliders,
        // such as a freed slot, gives -1.
        int ColliderAt(int child) const {
            if (child >= 0 && child < static_cast<int>(colliders.size())) return colliders[child];
            return colliders.empty() ? -1 : colliders[0];
        }
    };

    explicit Impl(PhysicsState& s)
        : state(s), world(hl_solver_create(s.gravity.x, s.gravity.y, s.gravity.z)) {}
    ~Impl() { hl_solver_destroy(world); }

    // Takes the most recently freed slot, or grows the list. Growing can move the objects, so a
    // pointer from BodyOf must not be kept across this call.
    int NewSlot() {
        if (!freeSlots.empty()) {
            const int s = freeSlots.back();
            freeSlots.pop_back();
            return s;
        }
        objects.emplace_back();
        return static_cast<int>(objects.size()) - 1;
    }

    // Takes the owner's slot field by reference and sets it to -1, so a second drop does nothing.
    // The id and isBody are read before the slot is reset to an empty Object.
    void Drop(int& slot) {
        if (slot < 0) return;
        hl_solver_remove(world, objects[slot].id);
        if (objects[slot].isBody) --bodies;
        objects[slot] = Object{};
        freeSlots.push_back(slot);
        slot = -1;
    }

    // Null while the body has no solver object; the callers then return without touching the
    // bridge.
    const Object* BodyOf(int body) const {
        const int s = state.bodies[body].solver;
        return s < 0 ? nullptr : &objects[s];
    }

    PhysicsState& state;
    int world;
    std::vector<Object> objects;
    std::vector<int> freeSlots;
    std::vector<int> objectOf;  // bridge id -> slot
    int bodies = 0;

    // Needs the slot's id already set. Gaps are filled with -1: storing id 5 in a list of 3 grows
    // it to 6 and leaves 3 and 4 marked as unknown.
    void Remember(int slot) {
        const int id = objects[slot].id;
        if (id >= static_cast<int>(objectOf.size())) objectOf.resize(id + 1, -1);
        objectOf[id] = slot;
    }
};

SolverBackend::SolverBackend(PhysicsState& state) : impl_(std::make_unique<Impl>(state)) {}
// Defaulted here because unique_ptr can only delete Impl where its full definition is known.
SolverBackend::~SolverBackend() = default;

void SolverBackend::SetGravity(const Vector3& g) {
    hl_solver_gravity(impl_->world, g.x, g.y, g.z);
}

// Builds the body anew from the colliders that belong to its compound, so it also serves as the
// rebuild after a change. Slots, flags and velocity are set up again, because the old solver
// object is gone. A body without such colliders is still added, with a count of 0 and not solid.
void SolverBackend::BuildBody(int body) {
    Impl& m = *impl_;
    DropBody(body);
    BodyRec& rec = m.state.bodies[body];
    Impl::Object o;
    o.isBody = true;
    o.body = body;
    const Quaternion inv = glm::inverse(rec.pose.rotation);
    bool solid = false;
    uint32_t layers = 0, mask = 0;
    std::vector<float> children;
    std::vector<Pose> locals;
    for (int c : rec.colliders) {
        ColliderRec& cr = m.state.colliders[c];
        if (!m.state.InCompound(cr)) continue;
        // World pose of the shape brought into the body's space. With the body at (1,0,0)
        // unrotated and the shape's centre at (3,0,0), the local position is (2,0,0).
        const Pose local{inv * (cr.shape.center - rec.pose.position), inv * cr.pose.rotation};
        locals.push_back(local);
        children.resize(children.size() + 14);
        PutChild(cr.scaled, local, children.data() + children.size() - 14);
        o.colliders.push_back(c);
        // The whole body has one group and one mask, so they are the union over its colliders: it
        // carries each collider's layer and accepts whatever any of them collides with.
        layers |= 1u << cr.layer;
        mask |= m.state.layers.Row(cr.layer);
        solid |= !cr.trigger;
        cr.built = cr.scaled;
        cr.builtTrigger = cr.trigger;
        cr.builtLayer = cr.layer;
    }
    o.response = solid;
    const int count = static_cast<int>(o.colliders.size());
    // One convex shape where possible: Bullet sweeps only convex bodies for continuous collision.
    if (count == 1) {
        // The shape's place moves from the child into `offset`, and the child itself gets the
        // identity pose. The solver body then sits at the shape, so SetBodyPose applies the offset
        // and ReadBody takes it out again.
        o.offset = locals[0];
        PutPose(Pose{}, children.data() + 7);
    }
    // Bullet treats zero mass as immovable, so only kinematic bodies get 0; a dynamic body with
    // mass 0 is raised to 1e-4.
    const float mass = rec.kinematic ? 0.0f : std::max(rec.mass, 1e-4f);
    float t[7];
    PutPose(Compose(rec.pose, o.offset), t);
    o.id = hl_solver_add_body(m.world, children.data(), count, mass, t, rec.kinematic ? 1 : 0,
                              solid ? 1 : 0, Bits16(layers), Bits16(mask));
    const int slot = m.NewSlot();
    m.objects[slot] = std::move(o);
    m.Remember(slot);
    ++m.bodies;
    // Must be set before ApplyBodyFlags, which finds the object through this field and would
    // otherwise return early.
    rec.solver = slot;
    ApplyBodyFlags(body);
    if (!rec.kinematic)
        hl_solver_set_velocity(m.world, m.objects[slot].id, rec.velocity.x, rec.velocity.y,
                               rec.velocity.z);
}

void SolverBackend::DropBody(int body) {
    impl_->Drop(impl_->state.bodies[body].solver);
}

// Sends the whole set of flags each time, including gravity and mass. Kinematic bodies and bodies
// without a solver object are left alone.
void SolverBackend::ApplyBodyFlags(int body) {
    Impl& m = *impl_;
    const BodyRec& rec = m.state.bodies[body];
    const Impl::Object* o = m.BodyOf(body);
    if (!o || rec.kinematic) return;
    float threshold = 0, radius = 0;
    // Zero for both values leaves Bullet's continuous collision off. Otherwise the thinnest
    // collider decides: an inner radius of 0.4 gives a threshold of 0.2 and a swept sphere of
    // 0.32. A responding body has at least one collider, so `inner` does get a real value.
    if (rec.continuous && o->response) {
        float inner = std::numeric_limits<float>::max();
        for (int c : o->colliders)
            inner = std::min(inner, m.state.colliders[c].shape.InnerRadius());
        inner = std::max(inner, kMinSize);
        threshold = inner * 0.5f;
        radius = inner * 0.8f;
    }
    const Vector3& g = m.state.gravity;
    // Bullet's damping is the fraction of velocity lost in one second, while drag is a decay rate;
    // 1 - exp(-drag) converts it, so drag 1 becomes about 0.63 and drag 0 stays 0. A frozen axis
    // is sent as factor 0, a free one as 1.
    hl_solver_body_flags(m.world, o->id, rec.useGravity ? 1 : 0, g.x, g.y, g.z,
                         1 - std::exp(-std::max(rec.drag, 0.0f)),
                         1 - std::exp(-std::max(rec.angularDrag, 0.0f)), rec.freeze[0] ? 0 : 1,
                         rec.freeze[1] ? 0 : 1, rec.freeze[2] ? 0 : 1, std::max(rec.mass, 1e-4f),
                         threshold, radius);
}

void SolverBackend::SetBodyPose(int body, const Pose& pose, bool teleport) {
    const Impl::Object* o = impl_->BodyOf(body);
    if (!o) return;
    float t[7];
    PutPose(Compose(pose, o->offset), t);
    hl_solver_set_transform(impl_->world, o->id, t, teleport ? 1 : 0);
}

void SolverBackend::SetBodyVelocity(int body, const Vector3& v) {
    if (const Impl::Object* o = impl_->BodyOf(body))
        hl_solver_set_velocity(impl_->world, o->id, v.x, v.y, v.z);
}

// The bridge takes a force, so the acceleration is scaled by the same floored mass the body was
// built with: 10 on a mass of 2 becomes 20.
void SolverBackend::Accelerate(int body, const Vector3& a) {
    const Impl::Object* o = impl_->BodyOf(body);
    const BodyRec& rec = impl_->state.bodies[body];
    if (!o || rec.kinematic) return;
    const Vector3 f = a * std::max(rec.mass, 1e-4f);
    hl_solver_force(impl_->world, o->id, f.x, f.y, f.z);
}

// Leaves both outputs untouched when there is no solver object. Undoing the offset turns the
// shape's pose back into the body's: read at (0,3,0) with offset (0,1,0) and no rotation, the body
// is at (0,2,0).
void SolverBackend::ReadBody(int body, Pose& pose, Vector3& velocity) const {
    const Impl::Object* o = impl_->BodyOf(body);
    if (!o) return;
    float out[10];
    hl_solver_read(impl_->world, o->id, out);
    pose = Compose(GetPose(out), Inverse(o->offset));
    pose.rotation = glm::normalize(pose.rotation);
    velocity = {out[7], out[8], out[9]};
}

// Gives one collider an object of its own, placed directly at the shape's world pose, so its
// offset stays the identity. It isn't counted in bodyCount(). A collider attached to a body is
// added as kinematic.
void SolverBackend::BuildCollider(int collider) {
    Impl& m = *impl_;
    DropCollider(collider);
    ColliderRec& cr = m.state.colliders[collider];
    Impl::Object o;
    o.body = cr.body;
    o.response = !cr.trigger;
    o.colliders.push_back(collider);
    float child[14], t[7];
    PutChild(cr.scaled, Pose{}, child);
    PutPose(Pose{cr.shape.center, cr.pose.rotation}, t);
    o.id = hl_solver_add_object(m.world, child, t, cr.body >= 0 ? 1 : 0, cr.trigger ? 1 : 0,
                                Bits16(1u << cr.layer), Bits16(m.state.layers.Row(cr.layer)));
    const int slot = m.NewSlot();
    m.objects[slot] = std::move(o);
    m.Remember(slot);
    cr.solver = slot;
    cr.built = cr.scaled;
    cr.builtTrigger = cr.trigger;
    cr.builtLayer = cr.layer;
}

void SolverBackend::DropCollider(int collider) {
    impl_->Drop(impl_->state.colliders[collider].solver);
}

// Updates the pose only; a new size, layer or trigger setting reaches the solver through
// BuildCollider.
void SolverBackend::MoveCollider(int collider) {
    Impl& m = *impl_;
    const ColliderRec& cr = m.state.colliders[collider];
    if (cr.solver < 0) return;
    float t[7];
    PutPose(Pose{cr.shape.center, cr.pose.rotation}, t);
    hl_solver_move_object(m.world, m.objects[cr.solver].id, t);
}

void SolverBackend::Step(float dt) {
    hl_solver_step(impl_->world, dt);
}

// Starts with room for 1024 pairs. If the bridge reports 1500, the buffer grows to 3000 ints and
// the query is repeated. Each object is reported by its first collider, whichever child touched,
// and ids without a live slot are skipped.
void SolverBackend::CollectTouching(const std::function<void(int, int)>& pair) const {
    const Impl& m = *impl_;
    std::vector<int> ids(2048);
    int n = hl_solver_touching(m.world, ids.data(), static_cast<int>(ids.size() / 2));
    if (n > static_cast<int>(ids.size() / 2)) {
        ids.resize(static_cast<size_t>(n) * 2);
        n = hl_solver_touching(m.world, ids.data(), n);
    }
    for (int i = 0; i < n; ++i) {
        const int a = ids[2 * i], b = ids[2 * i + 1];
        if (a >= static_cast<int>(m.objectOf.size()) || b >= static_cast<int>(m.objectOf.size()))
            continue;
        const int sa = m.objectOf[a], sb = m.objectOf[b];
        if (sa < 0 || sb < 0) continue;
        const int ca = m.objects[sa].ColliderAt(0), cb = m.objects[sb].ColliderAt(0);
        if (ca >= 0 && cb >= 0) pair(ca, cb);
    }
}

void SolverBackend::Sweep(int, const Vector3&, const Vector3&, float,
                          const std::function<void(int)>&) const {}

int SolverBackend::bodyCount() const {
    return impl_->bodies;
}

}  // namespace hl::physics
