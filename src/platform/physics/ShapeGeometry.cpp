/*
 * Turns collider shapes into world-space shapes and tests them for overlap. Decompose splits a
 * matrix into pose and scale, ScaleShape applies the scale to a shape, and PlaceShape applies the
 * pose and computes the bounds that Overlap checks first. Spheres, capsules and swept spheres are
 * all reduced to a segment with a radius and go through CoreOverlap; only two boxes need a test of
 * their own. In the exact tests, shapes that just touch count as overlapping. Nothing is kept
 * between calls.
 */
#include "platform/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

namespace hl::physics {

namespace {

float Dot(const Vector3& a, const Vector3& b) {
    return glm::dot(a, b);
}
float LenSq(const Vector3& v) {
    return glm::dot(v, v);
}

// Closest points of two segments (Ericson, Real-Time Collision Detection 5.1.9).
float SegmentSegmentSq(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = LenSq(d1), e = LenSq(d2), f = Dot(d2, r);
    constexpr float kEps = 1e-12f;
    float s = 0, t = 0;
    // Segments of almost no length are handled as points, which keeps the divisions by a and e
    // below away from zero. Spheres arrive here this way.
    if (a <= kEps && e <= kEps) return LenSq(r);
    if (a <= kEps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Dot(d1, d2), denom = a * e - b * b;
            // For parallel segments denom is near zero and many pairs are equally close, so s = 0
            // serves as the start and t follows from it.
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the point on the second segment, so s must be solved again for that
            // end. With (0,0,0)-(2,0,0) and (3,1,0)-(3,3,0), s clamps from 1.5 to 1 and t comes
            // out as -0.5; t becomes 0, s is again 1, and the squared distance is 2.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return LenSq((p1 + d1 * s) - (p2 + d2 * t));
}

// Squared distance of a point from a box, in the box's frame.
float LocalPointBoxSq(const Vector3& p, const Vector3& he) {
    float d = 0;
    for (int i = 0; i < 3; ++i) {
        // Only the part beyond a face counts, so a point inside gives 0. With half extents of 1,
        // (3,0,0) gives 4.
        const float v = std::fabs(p[i]) - he[i];
        if (v > 0) d += v * v;
    }
    return d;
}

Vector3 ToBox(const WorldShape& box, const Vector3& p) {
    // The transpose undoes the rotation only because basis is a pure rotation; scale is already in
    // halfExtents.
    return glm::transpose(box.basis) * (p - box.center);
}

// Does the segment a..b, in the box's frame, come within r of the box?
bool LocalSegmentNearBox(const Vector3& a, const Vector3& b, const Vector3& he, float r) {
    const float r2 = r * r;
    if (LocalPointBoxSq(a, he) <= r2 || LocalPointBoxSq(b, he) <= r2) return true;
    // Slab test against the box grown by r: a miss there is a miss.
    const Vector3 d = b - a;
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 3; ++i) {
        const float lo = -he[i] - r, hi = he[i] + r;
        // A segment that hardly moves along this axis is either within the slab for its whole
        // length or misses it; dividing by d[i] would not be usable.
        if (std::fabs(d[i]) < 1e-12f) {
            if (a[i] < lo || a[i] > hi) return false;
            continue;
        }
        // Narrows [t0, t1] to the part of the segment within this slab. From x = -3 to 3, with
        // half extent 1 and r = 0.5, it is 0.25 to 0.75. The swap covers segments that run in the
        // negative direction.
        float ta = (lo - a[i]) / d[i], tb = (hi - a[i]) / d[i];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    // With no radius the grown box is the box itself, so the slab hit is final. Otherwise its
    // corners reach too far: for half extents and r of 1, (2,2,0) lies in the grown box, yet its
    // squared distance is 2, more than r2.
    if (r <= 0) return true;
    // The distance along the segment is convex: golden-section search on the grown-box span.
    constexpr float kPhi = 0.6180339887f;
    float lo = t0, hi = t1;
    for (int i = 0; i < 40 && hi - lo > 1e-6f; ++i) {
        const float m1 = hi - (hi - lo) * kPhi, m2 = lo + (hi - lo) * kPhi;
        const float f1 = LocalPointBoxSq(a + d * m1, he), f2 = LocalPointBoxSq(a + d * m2, he);
        if (f1 <= r2 || f2 <= r2) return true;
        // The smaller probe tells which side holds the minimum. Each pass keeps about 0.618 of the
        // span, so a full span of 1 falls below 1e-6 after 29 passes.
        if (f1 < f2)
            hi = m2;
        else
            lo = m1;
    }
    return LocalPointBoxSq(a + d * ((lo + hi) * 0.5f), he) <= r2;
}

// Separating axis test of two boxes (Ericson 4.4.1).
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    const glm::mat3 R0 = glm::transpose(a.basis) * b.basis;  // b's axes in a's frame
    glm::mat3 absR;
    // The small addition matters for parallel edges: their cross product is nearly zero, and
    // rounding alone could then pass for a separating axis. The price is that boxes a hair apart
    // may count as touching.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) absR[j][i] = std::fabs(R0[j][i]) + 1e-6f;
    const Vector3 t = glm::transpose(a.basis) * (b.center - a.center);
    const Vector3& ea = a.halfExtents;
    const Vector3& eb = b.halfExtents;
    // R(i, j): a's axis i against b's axis j = R0[j][i] (columns are b's axes).
    auto R = [&](int i, int j) { return R0[j][i]; };
    auto AR = [&](int i, int j) { return absR[j][i]; };
    // Face axes of a, then those of b, then the nine cross products of their edges. One axis with
    // a gap is enough to reject. For unit cubes 1.1 apart along x, 1.1 exceeds 0.5 + 0.5 and the
    // first axis ends the test.
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * AR(i, 0) + eb[1] * AR(i, 1) + eb[2] * AR(i, 2);
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * AR(0, j) + ea[1] * AR(1, j) + ea[2] * AR(2, j);
        const float proj = t[0] * R(0, j) + t[1] * R(1, j) + t[2] * R(2, j);
        if (std::fabs(proj) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * AR(i2, j) + ea[i2] * AR(i1, j);
            const float rb = eb[j1] * AR(i, j2) + eb[j2] * AR(i, j1);
            const float proj = t[i2] * R(i1, j) - t[i1] * R(i2, j);
            if (std::fabs(proj) > ra + rb) return false;
        }
    }
    return true;
}

// Core of a round shape: a segment (a point when both ends meet) and a radius.
struct Core {
    Vector3 a, b;
    float r;
};

// Meant for round shapes only; Overlap and CoreOverlap take boxes aside before calling it.
Core CoreOf(const WorldShape& s) {
    if (s.kind == ShapeKind::Capsule) return {s.SegmentA(), s.SegmentB(), s.radius};
    return {s.center, s.center, s.radius};
}

bool CoreOverlap(const Core& c, const WorldShape& s) {
    if (s.kind == ShapeKind::Box)
        return LocalSegmentNearBox(ToBox(s, c.a), ToBox(s, c.b), s.halfExtents, c.r);
    const Core o = CoreOf(s);
    const float r = c.r + o.r;
    return SegmentSegmentSq(c.a, c.b, o.a, o.b) <= r * r;
}

}  // namespace

void Aabb::Add(const Aabb& o) {
    min = glm::min(min, o.min);
    max = glm::max(max, o.max);
}

// Radius of the largest sphere around the centre that fits inside the shape; for a box the
// thinnest half extent decides.
float WorldShape::InnerRadius() const {
    switch (kind) {
        case ShapeKind::Sphere:
        case ShapeKind::Capsule:
            return radius;
        case ShapeKind::Box:
            return std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    }
    return 0;
}

ScaledShape ScaleShape(const ColliderShape& s, const Vector3& center, const Vector3& scale) {
    // Sizes use the absolute scale so that a mirrored object keeps positive extents, while the
    // centre uses the signed scale and moves to the mirrored side. Negative sizes in the shape
    // count as 0.
    const Vector3 as = glm::abs(scale);
    ScaledShape out;
    out.kind = s.kind;
    out.center = center * scale;
    switch (s.kind) {
        case ShapeKind::Box:
            out.halfExtents = glm::max(s.size, Vector3(0)) * 0.5f * as;
            break;
        case ShapeKind::Sphere:
            // A sphere stays a sphere under uneven scale, so the largest axis decides: radius 0.5
            // at scale (1,2,1) becomes 1.
            out.radius = std::max(s.radius, 0.0f) * std::max({as.x, as.y, as.z});
            break;
        case ShapeKind::Capsule: {
            const int ax = static_cast<int>(s.direction);
            const float along = as[ax];
            const float across = std::max(as[(ax + 1) % 3], as[(ax + 2) % 3]);
            out.direction = s.direction;
            out.radius = std::max(s.radius, 0.0f) * across;
            // The height includes both caps: height 2 and radius 0.5 at scale 1 leave a half
            // segment of 0.5. When the caps use up the whole height the result is 0, and the
            // capsule acts as a sphere.
            out.halfSegment = std::max(0.0f, std::max(s.height, 0.0f) * along * 0.5f - out.radius);
            break;
        }
    }
    return out;
}

WorldShape PlaceShape(const ScaledShape& s, const Pose& pose) {
    WorldShape w;
    w.kind = s.kind;
    w.center = pose.position + pose.rotation * s.center;
    w.radius = s.radius;
    switch (s.kind) {
        case ShapeKind::Box: {
            w.basis = glm::mat3_cast(pose.rotation);
            w.halfExtents = s.halfExtents;
            Vector3 ext(0);
            // Each rotated axis adds its reach along x, y and z, which gives the tightest box
            // around the rotated one. Half extents of 1 turned 45 degrees about z reach about
            // 1.414 in x and y.
            for (int i = 0; i < 3; ++i) ext += glm::abs(w.basis[i]) * s.halfExtents[i];
            w.bounds = {w.center - ext, w.center + ext};
            break;
        }
        case ShapeKind::Sphere:
            w.bounds = {w.center - Vector3(s.radius), w.center + Vector3(s.radius)};
            break;
        case ShapeKind::Capsule: {
            Vector3 axis(0);
            axis[static_cast<int>(s.direction)] = 1;
            w.halfSegment = pose.rotation * axis * s.halfSegment;
            const Vector3 ext = glm::abs(w.halfSegment) + Vector3(s.radius);
            w.bounds = {w.center - ext, w.center + ext};
            break;
        }
    }
    return w;
}

void Decompose(const glm::mat4& m, Pose& pose, Vector3& scale) {
    pose.position = Vector3(m[3]);
    const Vector3 c0(m[0]), c1(m[1]), c2(m[2]);
    scale = Vector3(glm::length(c0), glm::length(c1), glm::length(c2));
    // A column of zero length has no direction; a unit axis takes its place so that no division by
    // zero puts NaN into the rotation.
    glm::mat3 r(scale.x > 0 ? c0 / scale.x : Vector3(1, 0, 0),
                scale.y > 0 ? c1 / scale.y : Vector3(0, 1, 0),
                scale.z > 0 ? c2 / scale.z : Vector3(0, 0, 1));
    pose.rotation = glm::normalize(glm::quat_cast(r));
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    if (!a.bounds.Overlaps(b.bounds)) return false;
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) return BoxBox(a, b);
    if (a.kind == ShapeKind::Box) return CoreOverlap(CoreOf(b), a);
    return CoreOverlap(CoreOf(a), b);
}

// Tests the whole path of a sphere as a capsule from one position to the other, with b held still.
// There is no bounds check first, and equal ends give the plain sphere test.
bool SweptOverlap(const Vector3& from, const Vector3& to, float r, const WorldShape& b) {
    return CoreOverlap({from, to, r}, b);
}

bool SphereOverlap(const Vector3& c, float r, const WorldShape& b) {
    return CoreOverlap({c, c, r}, b);
}

}  // namespace hl::physics
