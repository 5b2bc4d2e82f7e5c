#pragma once
// What the physics world knows of its bodies and colliders, shared by the world, the trigger
// grid and the solver side. Records live in slots reused after removal; every entry of a
// collider into the world gets a new proxy number, so contacts never outlive a hide or disable.
#include <cstdint>
#include <vector>

#include "platform/physics/LayerMatrix.h"
#include "platform/physics/ShapeGeometry.h"

namespace hl {
class RigidBody;
class Collider;
}  // namespace hl

namespace hl::physics {

enum class Mode { Grid, Bullet };
enum class BodyRoute { None, Free, Solver };

struct BodyRec {
    RigidBody* rb = nullptr;  // null: free slot
    std::vector<int> colliders;
    BodyRoute route = BodyRoute::None;
    int solver = -1;
    bool dirty = true;  // the solver must rebuild it
    bool fresh = true;  // not stepped yet
    // Values as last applied, to notice what code changed.
    bool kinematic = false;
    bool continuous = false;
    bool useGravity = true;
    float mass = 1;
    float drag = 0;
    float angularDrag = 0;
    bool freeze[3] = {false, false, false};
    glm::mat4 matrix{0.0f};  // the transform's world matrix as last read or written
    Pose pose;               // world pose now
    Pose startPose;          // at the start of the step (kinematic moves from it)
    Vector3 velocity{0, 0, 0};  // as last written to the component
    Vector3 acceleration{0, 0, 0};  // for this step
};

struct ColliderRec {
    Collider* collider = nullptr;  // null: free slot
    uint32_t proxy = 0;
    uint64_t order = 0;
    int body = -1;
    int solver = -1;  // its own solver object (static, or a lone trigger in Bullet mode)
    bool dirty = true;
    bool fresh = true;
    int layer = 0;
    bool trigger = false;
    ColliderShape local;
    Vector3 localCenter{0, 0, 0};
    glm::mat4 matrix{0.0f};
    Vector3 scale{1, 1, 1};
    Pose pose;  // of its object
    ScaledShape scaled;
    WorldShape shape;
    Vector3 startCenter{0, 0, 0};  // world centre at the start of the step
    bool swept = false;            // belongs to a continuous body this step
    // What the solver was built with.
    ScaledShape built;
    bool builtTrigger = false;
    int builtLayer = -1;
};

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
