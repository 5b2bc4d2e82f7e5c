#pragma once
// A smooth curve through control points, evaluated by distance along it.
//
// The curve is a centripetal Catmull-Rom spline: it passes through every point, and unlike the
// uniform kind it neither loops nor overshoots far at tight corners. An open path's ends leave
// along their first and last legs. The curve is sampled into an arc-length table (a sample every
// few centimetres), so distances along it are exact to well under a centimetre.
//
// Distances beyond the ends follow an EndOfPathInstruction. Directions and rotations are those
// of the curve where the distance lands, also when Reverse runs it backwards.
#include <functional>
#include <vector>

#include "platform/core/Math.h"

namespace hl {

enum class EndOfPathInstruction : int {
    Loop,     // wraps around to the start
    Reverse,  // runs back and forth
    Stop,     // stays at the end (or the start, for negative distances)
};

class SplinePath {
  public:
    SplinePath() = default;
    explicit SplinePath(std::vector<Vector3> points, bool closed = false);
    // Subscribers hold on to this path; it stays where it is made.
    SplinePath(const SplinePath&) = delete;
    SplinePath& operator=(const SplinePath&) = delete;

    // Rebuilds the curve (repeated points are dropped) and then notifies the subscribers.
    void SetPoints(std::vector<Vector3> points, bool closed = false);
    const std::vector<Vector3>& points() const { return points_; }
    bool closed() const { return closed_; }
    float length() const { return length_; }

    Vector3 GetPointAtDistance(float distance,
                               EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    // Unit tangent in the direction of increasing distance.
    Vector3 GetDirectionAtDistance(float distance,
                                   EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    // Looks along the direction, with its up as close to +Y as the direction allows.
    Quaternion GetRotationAtDistance(float distance,
                                     EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    // Distance along the path of the curve point nearest to p (the first one, on a tie).
    float GetClosestDistanceAlongPath(const Vector3& p) const;
    Vector3 GetClosestPointOnPath(const Vector3& p) const;

    // Called after every SetPoints. A subscriber may unsubscribe (or subscribe others) from
    // inside the call; those it adds are first called at the next change.
    int Subscribe(std::function<void()> fn);
    void Unsubscribe(int id);

  private:
    struct Segment {
        Vector3 a, b, c, d;  // a + b u + c u^2 + d u^3, u in [0, 1]
        Vector3 At(float u) const { return a + u * (b + u * (c + u * d)); }
        Vector3 Tangent(float u) const { return b + u * (2.0f * c + u * (3.0f * d)); }
    };
    struct Sample {
        float distance;
        float u;
        int segment;
        Vector3 point;
    };
    struct Location {
        int segment;
        float u;
    };

    void Build();
    float Wrap(float distance, EndOfPathInstruction rule) const;
    Location Locate(float distance) const;  // distance within [0, length]

    std::vector<Vector3> points_;
    bool closed_ = false;
    std::vector<Segment> segments_;
    std::vector<Sample> samples_;
    float length_ = 0;

    struct Subscriber {
        int id;
        std::function<void()> fn;
    };
    std::vector<Subscriber> subscribers_;
    int nextId_ = 1;
};

}  // namespace hl
