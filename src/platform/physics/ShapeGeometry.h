#pragma once
// Collider shapes placed in the world, and the overlap tests the trigger grid and the sphere
// query run on them. A sphere is a point core, a capsule a segment core, each grown by a radius;
// a box has no radius. Swept tests grow the moving core into the segment it travelled.
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"

namespace hl::physics {

struct Aabb {
    Vector3 min{0, 0, 0};
    Vector3 max{0, 0, 0};
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    void Add(const Aabb& o);
};

struct Pose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
};

struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    Vector3 center{0, 0, 0};
    glm::mat3 basis{1.0f};         // box axes as columns
    Vector3 halfExtents{0, 0, 0};  // box
    float radius = 0;              // sphere, capsule
    Vector3 halfSegment{0, 0, 0};  // capsule: centre to the centre of one cap
    Aabb bounds;

    Vector3 SegmentA() const { return center - halfSegment; }
    Vector3 SegmentB() const { return center + halfSegment; }
    // Radius of the largest sphere around the centre inside the shape.
    float InnerRadius() const;
};

// Dimensions after scale, in the collider's own frame: what a solver shape is built from.
struct ScaledShape {
    ShapeKind kind = ShapeKind::Sphere;
    Vector3 halfExtents{0, 0, 0};
    float radius = 0;
    float halfSegment = 0;
    Axis direction = Axis::Y;
    Vector3 center{0, 0, 0};  // offset in the object's frame, scaled
    bool operator==(const ScaledShape&) const = default;
};

ScaledShape ScaleShape(const ColliderShape& s, const Vector3& center, const Vector3& scale);
WorldShape PlaceShape(const ScaledShape& s, const Pose& pose);
// World position and rotation, and the scale, of a transform's matrix.
void Decompose(const glm::mat4& m, Pose& pose, Vector3& scale);

bool Overlap(const WorldShape& a, const WorldShape& b);
// The sphere of radius r moving from `from` to `to` against b.
bool SweptOverlap(const Vector3& from, const Vector3& to, float r, const WorldShape& b);
bool SphereOverlap(const Vector3& c, float r, const WorldShape& b);

}  // namespace hl::physics
