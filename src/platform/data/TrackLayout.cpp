/*
 * Lays pieces end to end, each storing the distance and pose where it begins, so a pose is worked
 * out from one piece without walking the earlier ones. New pieces start from End(); At finds the
 * piece for a distance and PoseOn does the geometry.
 */
#include "platform/data/TrackLayout.h"

#include <algorithm>
#include <cmath>

namespace hl {

// Yaw 0 gives (0, 0, 1) and yaw 90 gives (1, 0, 0).
Vector3 TrackLayout::Forward(float yaw) {
    const float r = yaw * math::kDeg2Rad;
    return {std::sin(r), 0, std::cos(r)};
}

Vector3 TrackLayout::Right(float yaw) {
    const float r = yaw * math::kDeg2Rad;
    return {std::cos(r), 0, -std::sin(r)};
}

TrackPose TrackLayout::End() const {
    if (pieces_.empty()) return {};
    const Piece& last = pieces_.back();
    return PoseOn(last, last.length);
}

void TrackLayout::AddStraight(float length) {
    Piece p;
    // `start` and `from` are read off the last piece, so both must be set before the push.
    p.start = this->length();
    p.length = length;
    p.from = End();
    pieces_.push_back(p);
}

void TrackLayout::AddCorner(bool right) {
    Piece p;
    p.corner = true;
    p.right = right;
    p.start = length();
    p.length = radius() * math::kPi * 0.5f;
    p.from = End();
    pieces_.push_back(p);
}

TrackPose TrackLayout::PoseOn(const Piece& p, float along) const {
    if (!p.corner) return {p.from.position + Forward(p.from.yaw) * along, p.from.yaw};
    // A quarter circle about the turn's centre, which lies `radius` to the inside.
    const float t = p.length > 0 ? along / p.length : 1;
    // Example: a right turn from the origin at yaw 0 with radius 2 has its centre at (2, 0, 0). At
    // its end yaw is 90, Right is (0, 0, -1), and the position is (2, 0, 2).
    const float sign = p.right ? 1.0f : -1.0f;
    const Vector3 centre = p.from.position + Right(p.from.yaw) * (radius() * sign);
    const float yaw = p.from.yaw + sign * 90.0f * t;
    return {centre - Right(yaw) * (radius() * sign), yaw};
}

TrackPose TrackLayout::At(float distance, float side) const {
    TrackPose pose;
    if (pieces_.empty()) {
        pose.position = Forward(0) * distance;
    } else if (distance >= length()) {
        pose = End();
        pose.position += Forward(pose.yaw) * (distance - length());
    } else {
        distance = std::max(distance, 0.0f);
        // Finds the first piece that starts beyond `distance`; the one before it holds the point.
        // The first piece starts at 0 and `distance` is at least 0, so there is always one before.
        // With starts 0 and 10, distance 10 falls on the second piece.
        const auto it = std::upper_bound(pieces_.begin(), pieces_.end(), distance,
                                         [](float d, const Piece& p) { return d < p.start; });
        const Piece& p = *(it - 1);
        pose = PoseOn(p, distance - p.start);
    }
    pose.position += Right(pose.yaw) * side;
    return pose;
}

std::vector<Vector3> TrackLayout::CentreLine(float spacing, float beyond) const {
    std::vector<Vector3> out{At(0).position};
    for (const Piece& p : pieces_) {
        // A straight of 10 with spacing 4 gets ceil(2.5) = 3 steps of 3.33. `spacing` must be
        // above 0, as it divides.
        const int steps =
            p.corner ? 6 : std::max(1, static_cast<int>(std::ceil(p.length / spacing)));
        // Starts at 1 because the point at 0 is the end of the previous piece, already in the
        // list.
        for (int i = 1; i <= steps; ++i)
            out.push_back(
                PoseOn(p, p.length * static_cast<float>(i) / static_cast<float>(steps)).position);
    }
    if (beyond > 0) out.push_back(At(length() + beyond).position);
    return out;
}

}  // namespace hl
