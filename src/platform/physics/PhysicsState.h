#pragma once
// What the physics world knows of its bodies and colliders, shared by the world, the trigger
// grid and the solver side. Records live in slots reused after removal; every entry of a
// collider into the world gets a new proxy number, so contacts never outlive a hide or disable.
#include <cstdint>
#include <vector>

#include "platform/core/Prefetch.h"
#include "platform/core/Transform.h"
#include "platform/physics/LayerMatrix.h"
#include "platform/physics/ShapeGeometry.h"

namespace hl {
class RigidBody;
class Collider;
class GameObject;
}  // namespace hl

namespace hl::physics {

// A transform's world pose as last seen, cheap to take and compare: a root's own local values
// (so no matrix is built for the thousands of root bodies), or the world matrix under a parent.
struct PoseKey {
    bool root = false;
    glm::mat4 m{0.0f};  // root: position, rotation (x y z w) and scale in the first columns

    static PoseKey Of(const Transform& t) {
        PoseKey k;
        if (t.parent()) {
            k.m = t.localToWorldMatrix();
            return k;
        }
        k.root = true;
        const Quaternion q = t.localRotation();
        k.m[0] = glm::vec4(t.localPosition(), 0);
        k.m[1] = glm::vec4(q.x, q.y, q.z, q.w);
        k.m[2] = glm::vec4(t.localScale(), 0);
        return k;
    }
    bool operator==(const PoseKey& o) const { return root == o.root && m == o.m; }
    bool SameTurnAndScale(const PoseKey& o) const {
        if (root != o.root || m[1] != o.m[1] || m[2] != o.m[2]) return false;
        return root || m[0] == o.m[0];
    }
    Vector3 Position() const { return Vector3(root ? m[0] : m[3]); }
    void Decompose(Pose& pose, Vector3& scale) const {
        if (!root) return physics::Decompose(m, pose, scale);
        pose.position = Vector3(m[0]);
        pose.rotation = Quaternion(m[1].w, m[1].x, m[1].y, m[1].z);
        scale = Vector3(m[2]);
    }
};

// The step walks thousands of records whose components and transforms lie all over the heap:
// it asks for those of a record a few places ahead (kPrefetchAhead).
inline constexpr size_t kTransformBytes = 256;

enum class Mode { Grid, Bullet };
enum class BodyRoute { None, Free, Solver };

struct BodyRec {
    // What every step reads of every body first, on its first lines; the colliders' list last.
    RigidBody* rb = nullptr;  // null: free slot
    Transform* transform = nullptr;
    BodyRoute route = BodyRoute::None;
    int solver = -1;
    int solverIndex = -1;  // in the world's list of solver bodies
    bool dirty = true;     // the solver must rebuild it
    bool fresh = true;     // not stepped yet
    bool moved = false;    // its transform changed since the last step
    // Values as last applied, to notice what code changed.
    bool kinematic = false;
    bool continuous = false;
    bool useGravity = true;
    bool freeze[3] = {false, false, false};
    float mass = 1;
    float drag = 0;
    float angularDrag = 0;
    Vector3 velocity{0, 0, 0};      // as last written to the component
    Vector3 acceleration{0, 0, 0};  // for this step
    bool velocityChanged = false;   // by code or forces, since the last step
    PoseKey key;                    // of the transform, as last read or written
    Pose pose;                      // world pose now
    Pose startPose;                 // at the start of the step (kinematic moves from it)
    std::vector<int> colliders;
    uint64_t nearStep = 0;  // kinematic: last step a dynamic solver body came near
};

struct ColliderRec {
    // What every step reads of every record first, on one cache line.
    Collider* collider = nullptr;  // null: free slot
    int body = -1;
    int solver = -1;  // its own solver object (static, or a lone trigger in Bullet mode)
    bool dirty = true;
    bool fresh = true;
    bool trigger = false;
    bool swept = false;       // belongs to a continuous body this step
    bool readBefore = false;  // refreshed before this step
    int layer = 0;
    Vector3 startCenter{0, 0, 0};  // world centre at the start of the step
    WorldShape shape;
    // What a refresh reads and writes.
    Transform* transform = nullptr;
    const GameObject* object = nullptr;  // of the collider, whose layer it takes
    ColliderShape local;
    Vector3 localCenter{0, 0, 0};
    PoseKey key;
    Pose pose;                     // of its object
    Vector3 worldOffset{0, 0, 0};  // shape centre from the object's origin, in the world
    Vector3 boundsHalf{0, 0, 0};   // of the shape's bounds
    Vector3 scale{1, 1, 1};
    ScaledShape scaled;
    uint32_t proxy = 0;
    uint64_t order = 0;
    // What the solver was built with.
    ScaledShape built;
    bool builtTrigger = false;
    int builtLayer = -1;
};

// The records themselves are too far apart for the hardware to see the walk: each is asked for
// twice as far ahead as the objects it points to, and a collider's body record in between.
inline constexpr size_t kRecordAhead = 2 * kPrefetchAhead;
inline constexpr size_t kBodyOfAhead = kPrefetchAhead + kPrefetchAhead / 2;

template <class T>
[[gnu::always_inline]] inline void PrefetchRecord(const std::vector<T>& records, size_t i,
                                                  size_t bytes = sizeof(T)) {
    if (i < records.size()) Prefetch(&records[i], bytes);
}

[[gnu::always_inline]] inline void PrefetchBodyOf(const std::vector<ColliderRec>& colliders,
                                                  const std::vector<BodyRec>& bodies, size_t i) {
    if (i >= colliders.size() || !colliders[i].collider || colliders[i].body < 0) return;
    Prefetch(&bodies[static_cast<size_t>(colliders[i].body)], 64);
}

[[gnu::always_inline]] inline void PrefetchBody(const std::vector<BodyRec>& bodies, size_t i) {
    if (i >= bodies.size() || !bodies[i].rb) return;
    Prefetch(bodies[i].rb);
    Prefetch(bodies[i].transform, kTransformBytes);
}

[[gnu::always_inline]] inline void PrefetchCollider(const std::vector<ColliderRec>& colliders,
                                                    size_t i) {
    if (i >= colliders.size() || !colliders[i].collider) return;
    Prefetch(colliders[i].collider);
    Prefetch(colliders[i].object, 128);
    Prefetch(colliders[i].transform, kTransformBytes);
}

struct PhysicsState {
    Mode mode = Mode::Grid;
    Vector3 gravity{0, -9.81f, 0};
    LayerMatrix layers;
    std::vector<BodyRec> bodies;
    std::vector<ColliderRec> colliders;

    bool HasSolid(const BodyRec& b) const {
        for (int c : b.colliders)
            if (!colliders[c].trigger) return true;
        return false;
    }
    // Where a body goes: the solver when it has something solid (in Bullet mode, whenever it
    // has colliders), else integrated here when dynamic.
    BodyRoute RouteOf(const BodyRec& b) const {
        const bool solver = mode == Mode::Bullet ? !b.colliders.empty() : HasSolid(b);
        if (solver) return BodyRoute::Solver;
        return b.kinematic ? BodyRoute::None : BodyRoute::Free;
    }
    // Part of its body's solver shape: solids; in Bullet mode the triggers of a body that has
    // nothing solid.
    bool InCompound(const ColliderRec& c) const {
        if (c.body < 0) return false;
        if (!c.trigger) return true;
        return mode == Mode::Bullet && !HasSolid(bodies[c.body]);
    }
    // Has a solver object of its own: static solids; in Bullet mode every other collider.
    bool HasOwnObject(const ColliderRec& c) const {
        if (c.body >= 0) return mode == Mode::Bullet && !InCompound(c);
        return mode == Mode::Bullet || !c.trigger;
    }
    // May this pair raise a trigger enter?
    bool CanTrigger(const ColliderRec& a, const ColliderRec& b) const {
        if (!a.trigger && !b.trigger) return false;
        if (a.body < 0 && b.body < 0) return false;
        if (a.body >= 0 && a.body == b.body) return false;
        return layers.Collides(a.layer, b.layer);
    }
};

}  // namespace hl::physics
