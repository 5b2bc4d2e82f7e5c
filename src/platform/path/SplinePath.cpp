/*
 * Turns control points into cubic segments and a table of samples by arc length, then answers
 * queries by distance. A query brings its distance into the path's range with Wrap, Locate finds
 * the two samples around it, and the segment's cubic gives the point or tangent there. The
 * opposite question, which distance lies nearest a point, scans the table. Build replaces points,
 * segments, samples and length together, so a distance kept from before SetPoints may mean another
 * place afterwards.
 */
#include "platform/path/SplinePath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace hl {

namespace {

constexpr float kSamePoint = 1e-4f;  // closer points are one point
constexpr float kSpacing = 0.05f;    // arc-length samples this far apart
// Bounds the table's size; a segment longer than about 3277 (65536 times 0.05) gets wider spacing
// instead.
constexpr int kMaxSamplesPerSegment = 1 << 16;

// Knot interval of centripetal parameterisation: the square root of the chord.
float Knot(const Vector3& a, const Vector3& b) {
    return std::sqrt(glm::length(b - a));
}

}  // namespace

SplinePath::SplinePath(std::vector<Vector3> points, bool closed)
    : points_(std::move(points)), closed_(closed) {
    Build();
}

void SplinePath::SetPoints(std::vector<Vector3> points, bool closed) {
    points_ = std::move(points);
    closed_ = closed;
    Build();
    // A copy: a subscriber may subscribe or unsubscribe while we walk the list.
    const std::vector<Subscriber> snapshot = subscribers_;
    for (const Subscriber& s : snapshot) {
        // An earlier subscriber in this walk may have removed this one, so it is looked up again
        // by id before the call.
        const bool still = std::any_of(subscribers_.begin(), subscribers_.end(),
                                       [&](const Subscriber& x) { return x.id == s.id; });
        if (still && s.fn) s.fn();
    }
}

int SplinePath::Subscribe(std::function<void()> fn) {
    // Ids count up and are not reused, so an old id cannot remove a newer subscriber.
    const int id = nextId_++;
    subscribers_.push_back({id, std::move(fn)});
    return id;
}

void SplinePath::Unsubscribe(int id) {
    std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

void SplinePath::Build() {
    std::vector<Vector3> p;
    p.reserve(points_.size());
    for (const Vector3& v : points_)
        if (p.empty() || glm::length(v - p.back()) > kSamePoint) p.push_back(v);
    // A closed path joins its last point to the first by itself; a repeated start would add a leg
    // of almost no length.
    if (closed_ && p.size() > 2 && glm::length(p.front() - p.back()) <= kSamePoint) p.pop_back();
    points_ = p;
    segments_.clear();
    samples_.clear();
    length_ = 0;
    const int n = static_cast<int>(p.size());
    // With no segments the table stays empty too, so queries must test segments_ before they call
    // Locate.
    if (n < 2) return;

    // Centripetal Catmull-Rom written as cubic Hermite segments.
    const int count = closed_ ? n : n - 1;
    segments_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Vector3 p1 = p[i];
        const Vector3 p2 = p[(i + 1) % n];
        Vector3 p0, p3;
        if (closed_) {
            p0 = p[(i - 1 + n) % n];
            p3 = p[(i + 2) % n];
        } else {
            // Mirrored neighbours at the ends, so the curve leaves along the end legs.
            p0 = i > 0 ? p[i - 1] : 2.0f * p1 - p2;
            p3 = i + 2 < n ? p[i + 2] : 2.0f * p2 - p1;
        }
        // These are divisors below; dropping repeated points above keeps them from being zero.
        const float t0 = Knot(p0, p1), t1 = Knot(p1, p2), t2 = Knot(p2, p3);
        // Tangents at p1 and p2, scaled by t1 because u runs from 0 to 1 over the segment. With
        // equal knots, m1 comes to half of p2 - p0.
        const Vector3 m1 = ((p1 - p0) / t0 - (p2 - p0) / (t0 + t1) + (p2 - p1) / t1) * t1;
        const Vector3 m2 = ((p2 - p1) / t1 - (p3 - p1) / (t1 + t2) + (p3 - p2) / t2) * t1;
        Segment s;
        s.a = p1;
        s.b = m1;
        s.c = -3.0f * p1 + 3.0f * p2 - 2.0f * m1 - m2;
        s.d = 2.0f * p1 - 2.0f * p2 + m1 + m2;
        segments_.push_back(s);
    }

    // The arc-length table: distance is summed in double so long paths keep their precision.
    // A level's path has thousands of samples: counted first, so the table is made once.
    std::vector<int> stepsOf(static_cast<size_t>(count));
    // Starts at 1 for the sample at distance 0.
    size_t total = 1;
    for (int i = 0; i < count; ++i) {
        const Segment& s = segments_[i];
        // Sixteen chords give a rough length to choose the steps from: 0.98 gives 20 steps, and a
        // very short segment still gets 4.
        float estimate = 0;
        for (int j = 1; j <= 16; ++j)
            estimate += glm::length(s.At(j / 16.0f) - s.At((j - 1) / 16.0f));
        stepsOf[i] =
            std::clamp(static_cast<int>(std::ceil(estimate / kSpacing)), 4, kMaxSamplesPerSegment);
        total += static_cast<size_t>(stepsOf[i]);
    }
    samples_.reserve(total);
    double distance = 0;
    samples_.push_back({0, 0, 0, segments_[0].At(0)});
    for (int i = 0; i < count; ++i) {
        const Segment& s = segments_[i];
        const int steps = stepsOf[i];
        Vector3 prev = s.At(0);
        for (int j = 1; j <= steps; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(steps);
            const Vector3 q = s.At(u);
            distance += glm::length(q - prev);
            prev = q;
            samples_.push_back({static_cast<float>(distance), u, i, q});
        }
    }
    length_ = static_cast<float>(distance);
}

// Brings a distance into 0 to length. On a path of length 10, Loop takes -3 to 7 and 10 to 0,
// while Reverse takes 13 to 7 and -3 to 3.
float SplinePath::Wrap(float distance, EndOfPathInstruction rule) const {
    const double len = length_;
    if (len <= 0) return 0;
    const double d = distance;
    switch (rule) {
        case EndOfPathInstruction::Stop:
            return static_cast<float>(std::clamp(d, 0.0, len));
        case EndOfPathInstruction::Loop: {
            double m = std::fmod(d, len);
            if (m < 0) m += len;
            return static_cast<float>(m);
        }
        case EndOfPathInstruction::Reverse: {
            double m = std::fmod(d, 2 * len);
            if (m < 0) m += 2 * len;
            return static_cast<float>(m > len ? 2 * len - m : m);
        }
    }
    // A value outside the enumeration acts as Stop.
    return static_cast<float>(std::clamp(d, 0.0, len));
}

// Finds the first sample beyond the distance and interpolates u from the one before it. Needs at
// least two samples.
SplinePath::Location SplinePath::Locate(float distance) const {
    auto it = std::upper_bound(samples_.begin(), samples_.end(), distance,
                               [](float d, const Sample& s) { return d < s.distance; });
    size_t k = static_cast<size_t>(it - samples_.begin());
    // Keeps a sample on both sides: at the full length the search runs off the end, and the last
    // pair is used.
    k = std::clamp<size_t>(k, 1, samples_.size() - 1);
    const Sample& s0 = samples_[k - 1];
    const Sample& s1 = samples_[k];
    // The first sample of a segment follows the last of the one before, at the same point.
    const float u0 = s0.segment == s1.segment ? s0.u : 0.0f;
    const float span = s1.distance - s0.distance;
    // Samples at the same distance have no span to divide by, so the earlier end is taken.
    const float f = span > 0 ? std::clamp((distance - s0.distance) / span, 0.0f, 1.0f) : 0.0f;
    return {s1.segment, u0 + (s1.u - u0) * f};
}

Vector3 SplinePath::GetPointAtDistance(float distance, EndOfPathInstruction rule) const {
    if (segments_.empty()) return points_.empty() ? Vector3(0) : points_.front();
    const Location at = Locate(Wrap(distance, rule));
    return segments_[at.segment].At(at.u);
}

Vector3 SplinePath::GetDirectionAtDistance(float distance, EndOfPathInstruction rule) const {
    if (segments_.empty()) return Vector3(0, 0, 1);
    // Wrapped here, not only in the point query, because the chord below is clamped against the
    // path's ends.
    const float d = Wrap(distance, rule);
    const Location at = Locate(d);
    const Vector3 t = segments_[at.segment].Tangent(at.u);
    const float len = glm::length(t);
    if (len > 1e-6f) return t / len;
    // A point where the curve stops (two points closed on themselves): use the chord.
    const Vector3 chord = GetPointAtDistance(std::min(d + kSpacing, length_), rule) -
                          GetPointAtDistance(std::max(d - kSpacing, 0.0f), rule);
    const float clen = glm::length(chord);
    // With no usable chord either, +Z stands in, as for a path without segments.
    return clen > 1e-6f ? chord / clen : Vector3(0, 0, 1);
}

Quaternion SplinePath::GetRotationAtDistance(float distance, EndOfPathInstruction rule) const {
    return math::LookRotation(GetDirectionAtDistance(distance, rule), Vector3(0, 1, 0));
}

float SplinePath::GetClosestDistanceAlongPath(const Vector3& p) const {
    // Over the chords of the table; they lie within a fraction of a millimetre of the curve.
    float along = 0;
    float best = std::numeric_limits<float>::max();
    for (size_t k = 1; k < samples_.size(); ++k) {
        const Vector3 a = samples_[k - 1].point;
        const Vector3 ab = samples_[k].point - a;
        const float ab2 = glm::dot(ab, ab);
        // Clamped so the nearest point stays on this chord and does not run past its ends.
        const float t = ab2 > 0 ? std::clamp(glm::dot(p - a, ab) / ab2, 0.0f, 1.0f) : 0.0f;
        const Vector3 q = a + t * ab;
        const float d2 = glm::dot(p - q, p - q);
        // Strictly less, so the earliest chord wins a tie.
        if (d2 < best) {
            best = d2;
            along =
                samples_[k - 1].distance + t * (samples_[k].distance - samples_[k - 1].distance);
        }
    }
    return along;
}

Vector3 SplinePath::GetClosestPointOnPath(const Vector3& p) const {
    // Stop matters at the end of an open path: Loop would turn a distance equal to the length into
    // 0 and return the start.
    return GetPointAtDistance(GetClosestDistanceAlongPath(p), EndOfPathInstruction::Stop);
}

}  // namespace hl
