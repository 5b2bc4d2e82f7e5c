/*
 * Checks SplinePath against answers worked out separately from it. A dense double-precision
 * sampling judges points, directions and closest distances on a winding track, a brute-force walk
 * judges closest points at a corner, and hand-worked values judge the end rules. The remaining
 * tests cover rotation, the seam of a closed loop, the order of change notifications and point
 * lists with too few or repeated points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/path/SplinePath.h"

namespace hl {
namespace {

using Rule = EndOfPathInstruction;

// About 316 units: long straights, two right-angle corners, a slope and a hairpin 4 units wide.
const std::vector<Vector3> kTrack = {{0, 0, 0},    {0, 0, 40},  {0, 0, 80},  {30, 0, 80},
                                     {60, 0, 80},  {60, 0, 50}, {60, 2, 20}, {100, 2, 20},
                                     {100, 2, 24}, {70, 2, 24}, {70, 2, 60}};

// An independent dense sampling of the same curve: the Barry-Goldman pyramid of a centripetal
// Catmull-Rom spline in double precision, with mirrored neighbours at the open ends.
struct Reference {
    // Parallel arrays: distance[i] is the summed chord length from the start to points[i]. It has
    // to keep growing, because At searches it by bisection and divides by the gap between
    // neighbours.
    std::vector<glm::dvec3> points;
    std::vector<double> distance;

    // Needs at least two control points, and no two equal in a row: equal ones give a zero knot
    // interval, by which lerp would divide.
    explicit Reference(const std::vector<Vector3>& control) {
        const int n = static_cast<int>(control.size());
        auto P = [&](int i) { return glm::dvec3(control[i]); };
        // Blends by knot value, giving a at ta and b at tb. The pyramid also calls it with t
        // outside that range, where it extrapolates: a1 spans t0 to t1 while t runs from t1 to t2.
        auto lerp = [](glm::dvec3 a, glm::dvec3 b, double ta, double tb, double t) {
            return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
        };
        for (int i = 0; i + 1 < n; ++i) {
            const glm::dvec3 p1 = P(i), p2 = P(i + 1);
            // At an open end the missing neighbour is the far point mirrored through the near one:
            // for kTrack's first segment, p1 = (0, 0, 0) and p2 = (0, 0, 40) give p0 = (0, 0,
            // -40).
            const glm::dvec3 p0 = i > 0 ? P(i - 1) : 2.0 * p1 - p2;
            const glm::dvec3 p3 = i + 2 < n ? P(i + 2) : 2.0 * p2 - p1;
            const double t0 = 0;
            // The square root of the chord length is what makes the spline centripetal. The
            // hairpin's 4-unit chord gets a knot interval of 2, and the 40-unit straight before it
            // about 6.3.
            const double t1 = t0 + std::sqrt(glm::length(p1 - p0));
            const double t2 = t1 + std::sqrt(glm::length(p2 - p1));
            const double t3 = t2 + std::sqrt(glm::length(p3 - p2));
            const int steps = 20000;
            // Later segments skip k = 0, which is the previous segment's last sample. Adding it
            // again would make a step of zero length and a division by zero in At.
            for (int k = i == 0 ? 0 : 1; k <= steps; ++k) {
                const double t = t1 + (t2 - t1) * k / steps;
                const glm::dvec3 a1 = lerp(p0, p1, t0, t1, t), a2 = lerp(p1, p2, t1, t2, t),
                                 a3 = lerp(p2, p3, t2, t3, t);
                const glm::dvec3 b1 = lerp(a1, a2, t0, t2, t), b2 = lerp(a2, a3, t1, t3, t);
                const glm::dvec3 c = lerp(b1, b2, t1, t2, t);
                // The distance goes in before the point, while points.back() is still the previous
                // sample.
                distance.push_back(
                    points.empty() ? 0 : distance.back() + glm::length(c - points.back()));
                points.push_back(c);
            }
        }
    }
    double length() const { return distance.back(); }
    Vector3 At(double d) const {
        // The clamp keeps both k - 1 and k valid. A distance before the start or past the end is
        // extrapolated along the first or last chord, which the tangent lookups rely on when they
        // reach 0.01 beyond an end.
        const size_t k = std::clamp<size_t>(
            std::upper_bound(distance.begin(), distance.end(), d) - distance.begin(), 1,
            points.size() - 1);
        const double f = (d - distance[k - 1]) / (distance[k] - distance[k - 1]);
        return Vector3(points[k - 1] + (points[k] - points[k - 1]) * f);
    }
};

TEST(SplinePathTest, DistancesAlongACornerTrackMatchADenseReferenceToACentimetre) {
    const SplinePath path(kTrack);
    const Reference ref(kTrack);
    EXPECT_NEAR(path.length(), ref.length(), 0.01);
    EXPECT_GT(path.length(), 300.0f);

    float worstPoint = 0, worstClosest = 0, worstDirection = 1;
    for (float d = 0; d <= path.length(); d += 0.25f) {
        const Vector3 expected = ref.At(d);
        worstPoint =
            std::max(worstPoint, glm::length(path.GetPointAtDistance(d, Rule::Stop) - expected));
        // The query is the reference's point, not the path's own, so errors in the two lookups
        // cannot cancel out.
        worstClosest =
            std::max(worstClosest, std::abs(path.GetClosestDistanceAlongPath(expected) - d));
        const Vector3 tangent = glm::normalize(ref.At(d + 0.01) - ref.At(d - 0.01));
        if (d > 0.01f && d < path.length() - 0.01f)
            worstDirection = std::min(
                worstDirection, glm::dot(path.GetDirectionAtDistance(d, Rule::Stop), tangent));
    }
    EXPECT_LT(worstPoint, 0.01f);
    EXPECT_LT(worstClosest, 0.01f);
    EXPECT_GT(worstDirection, std::cos(math::kDeg2Rad * 1.0f));

    // The curve goes through every control point.
    for (const Vector3& p : kTrack) {
        const float d = path.GetClosestDistanceAlongPath(p);
        EXPECT_LT(glm::length(path.GetPointAtDistance(d, Rule::Stop) - p), 0.01f);
    }
    // The start must match exactly, while the end may differ slightly because its distance is a
    // sum of rounded lengths.
    EXPECT_EQ(path.GetPointAtDistance(0, Rule::Stop), kTrack.front());
    EXPECT_LT(glm::length(path.GetPointAtDistance(path.length(), Rule::Stop) - kTrack.back()),
              1e-3f);
}

TEST(SplinePathTest, TightHairpinStaysCloseToItsPoints) {
    const SplinePath path(kTrack);
    // The turn between (100, 2, 20) and (100, 2, 24): a uniform spline bulges out over 4 units.
    const float from = path.GetClosestDistanceAlongPath({100, 2, 20});
    const float to = path.GetClosestDistanceAlongPath({100, 2, 24});
    float outermost = 0;
    for (float d = from; d <= to; d += 0.01f)
        outermost = std::max(outermost, path.GetPointAtDistance(d).x);
    EXPECT_LT(outermost, 101.0f);
}

TEST(SplinePathTest, EndRulesMapDistancesOutsideThePath) {
    // Evenly spaced points on a line make a straight path: the distance is the z coordinate.
    const SplinePath path({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
    // The table below assumes a length of 10, so the test stops here if that fails.
    ASSERT_NEAR(path.length(), 10.0f, 1e-4f);
    struct Case {
        float distance;
        Rule rule;
        float z;
    };
    // Loop wraps with a period of 10: 27 gives 7 and -3 gives 7. Reverse folds with a period of
    // 20: 12 gives 20 - 12 = 8, 23 gives 3, and 35 becomes 15 and then 20 - 15 = 5.
    const Case cases[] = {
        {4, Rule::Stop, 4},     {12, Rule::Stop, 10},   {-3, Rule::Stop, 0},
        {4, Rule::Loop, 4},     {12, Rule::Loop, 2},    {-3, Rule::Loop, 7},
        {27, Rule::Loop, 7},    {4, Rule::Reverse, 4},  {12, Rule::Reverse, 8},
        {-3, Rule::Reverse, 3}, {23, Rule::Reverse, 3}, {35, Rule::Reverse, 5},
    };
    for (const Case& c : cases) {
        const Vector3 p = path.GetPointAtDistance(c.distance, c.rule);
        EXPECT_NEAR(p.z, c.z, 1e-3f) << c.distance << " rule " << static_cast<int>(c.rule);
        EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    }
    // Running backwards does not turn the path around.
    EXPECT_NEAR(path.GetDirectionAtDistance(12, Rule::Reverse).z, 1.0f, 1e-5f);
}

TEST(SplinePathTest, ClosestDistanceOnACornerMatchesASearchAlongThePath) {
    const SplinePath path({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
    struct Query {
        Vector3 p;
        bool unique;  // one nearest point, not a tie between the legs
    };
    // The last query, (3, 0, 7), is 3 units from both legs, so either distance along the path is a
    // right answer and only the gap to the curve is compared. (0, 0, -5) and (15, 0, 10) lie
    // beyond the ends and should give the end points.
    const Query queries[] = {{{0.5f, 0, 3}, true}, {{-2, 1, 6}, true},  {{8, 0, 11}, true},
                             {{2, 0, 7}, true},    {{-1, 0, 11}, true}, {{0, 0, -5}, true},
                             {{15, 0, 10}, true},  {{3, 0, 7}, false}};
    for (const Query& q : queries) {
        float bestD = 0, best = 1e9f;
        for (float d = 0; d <= path.length(); d += 0.001f) {
            const float dist = glm::length(path.GetPointAtDistance(d, Rule::Stop) - q.p);
            if (dist < best) {
                best = dist;
                bestD = d;
            }
        }
        const std::string where = std::to_string(q.p.x) + "," + std::to_string(q.p.z);
        EXPECT_NEAR(glm::length(path.GetClosestPointOnPath(q.p) - q.p), best, 1e-3f) << where;
        if (q.unique) {
            EXPECT_NEAR(path.GetClosestDistanceAlongPath(q.p), bestD, 0.01f) << where;
        }
    }
    EXPECT_EQ(path.GetClosestDistanceAlongPath({0, 0, -5}), 0.0f);
    EXPECT_NEAR(path.GetClosestDistanceAlongPath({15, 0, 10}), path.length(), 1e-4f);
}

TEST(SplinePathTest, RotationOnAStraightFacesAlongItWithUpKeptUp) {
    const Vector3 dir = glm::normalize(Vector3(1, 0.3f, 1));
    const SplinePath path({{0, 0, 0}, dir * 10.0f, dir * 20.0f, dir * 30.0f});
    for (float d : {0.0f, 7.5f, 15.0f, 29.0f}) {
        const Quaternion q = path.GetRotationAtDistance(d);
        const Vector3 forward = q * Vector3(0, 0, 1);
        const Vector3 right = q * Vector3(1, 0, 0);
        EXPECT_GT(glm::dot(forward, dir), 0.99999f) << d;
        EXPECT_NEAR(right.y, 0.0f, 1e-5f) << "no roll at " << d;
        // A path turned upside down would also have a level right vector, so up is checked on its
        // own. On this slope its y is about 0.98.
        EXPECT_GT((q * Vector3(0, 1, 0)).y, 0.9f);
    }
}

TEST(SplinePathTest, ClosedLoopJoinsSmoothlyAtItsSeam) {
    const SplinePath path({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    const float len = path.length();
    // Three sides add up to 30 and the closing one brings the chords to 40, so a length above 35
    // points to the closing segment being there.
    EXPECT_GT(len, 35.0f);
    EXPECT_LT(glm::length(path.GetPointAtDistance(len - 1e-3f) - Vector3(0)), 0.01f);
    // No rule is passed, so this also pins the default to looping: under Reverse, len + 2 would
    // land 2 units before the seam instead.
    EXPECT_LT(glm::length(path.GetPointAtDistance(len + 2) - path.GetPointAtDistance(2)), 1e-3f);
    EXPECT_GT(
        glm::dot(path.GetDirectionAtDistance(len - 0.01f), path.GetDirectionAtDistance(0.01f)),
        0.999f);
}

TEST(SplinePathTest, ChangeNotifiesSubscribersAfterTheRebuild) {
    SplinePath path({{0, 0, 0}, {0, 0, 10}});
    std::vector<std::string> calls;
    float lengthSeen = 0;
    int late = 0;
    const int a = path.Subscribe([&] {
        calls.push_back("a");
        // Read inside the callback, so a value of 20 proves that the path was rebuilt before
        // anyone was told.
        lengthSeen = path.length();
    });
    // Declared ahead of the call because the callback captures it by reference and needs its own
    // id to unsubscribe.
    int b = 0;
    b = path.Subscribe([&] {
        calls.push_back("b");
        path.Unsubscribe(b);  // once only
        path.Subscribe([&] { ++late; });
    });
    path.Subscribe([&] { calls.push_back("c"); });

    path.SetPoints({{0, 0, 0}, {0, 0, 20}});
    // b removes itself and adds a subscriber while the notification is under way, and c must still
    // get its call.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_NEAR(lengthSeen, 20.0f, 1e-3f);
    EXPECT_EQ(late, 0) << "added during the notification: called from the next change on";

    calls.clear();
    path.Unsubscribe(a);
    path.SetPoints({{0, 0, 0}, {0, 0, 30}});
    EXPECT_EQ(calls, (std::vector<std::string>{"c"}));
    // b left during the first change, so its added subscriber exists once and has now been called
    // once.
    EXPECT_EQ(late, 1);
}

TEST(SplinePathTest, DegeneratePointListsGiveAUsablePath) {
    const SplinePath empty(std::vector<Vector3>{});
    EXPECT_EQ(empty.length(), 0.0f);
    EXPECT_EQ(empty.GetPointAtDistance(3), Vector3(0));
    // Two equal points collapse into one and leave a length of 0, where folding the distance 3 by
    // the length must not divide by zero.
    const SplinePath one({{1, 2, 3}, {1, 2, 3}});
    EXPECT_EQ(one.length(), 0.0f);
    EXPECT_EQ(one.GetPointAtDistance(3, Rule::Reverse), Vector3(1, 2, 3));
    EXPECT_EQ(one.GetClosestDistanceAlongPath({5, 5, 5}), 0.0f);
    // Repeated points are one point: no gaps or NaNs in the curve.
    const SplinePath repeated({{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {5, 0, 5}});
    EXPECT_EQ(repeated.points().size(), 3u);
    for (float d = 0; d <= repeated.length(); d += 0.1f)
        EXPECT_FALSE(std::isnan(repeated.GetPointAtDistance(d).x)) << d;
}

}  // namespace
}  // namespace hl
