// The neighbour grid of the crowd's separation, against a search over every pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/Random.h"
#include "platform/nav/NavSpatialHash.h"

namespace hl {
namespace {

// Walking down from the last point, each point meets every used point after it within the cell
// size (and farther ones, which the caller drops), each once, in index order per bucket:
// a packed crowd with points on cell edges, negative cells, unused points and twins.
TEST(NavSpatialHashTest, AdmittedWalkMeetsEveryCloseLaterPointOnce) {
    Random::InitState(3);
    const float cell = 0.8f;
    std::vector<Vector3> points;
    std::vector<bool> use;
    for (int i = 0; i < 400; ++i) {
        points.push_back({Random::Range(-6.0f, 6.0f), 0, Random::Range(-6.0f, 6.0f)});
        use.push_back(i % 7 != 3);
    }
    points.push_back({0.8f, 0, -1.6f});  // on cell edges
    points.push_back({0.8f, 0, -1.6f});  // its twin
    points.push_back({-0.8f, 0, 0});
    use.insert(use.end(), 3, true);

    NavSpatialHash hash;
    hash.Build(points, use, cell);
    hash.AdmitNone();
    std::vector<std::pair<int, int>> met, expected;
    for (size_t i = points.size(); i-- > 0;) {
        if (!use[i]) continue;
        hash.ForEachAdmittedNear(
            points[i], [&](const NavSpatialHash::Entry* e, const NavSpatialHash::Entry* end) {
                for (; e != end; ++e) {
                    ASSERT_GT(e->index, static_cast<int>(i));
                    ASSERT_TRUE(e + 1 == end || e[1].index > e->index);
                    const Vector3 d = e->point - points[i];
                    if (d.x * d.x + d.z * d.z <= cell * cell)
                        met.emplace_back(static_cast<int>(i), e->index);
                }
            });
        hash.Admit(i);
        for (size_t j = i + 1; j < points.size(); ++j) {
            const Vector3 d = points[j] - points[i];
            if (use[j] && d.x * d.x + d.z * d.z <= cell * cell)
                expected.emplace_back(static_cast<int>(i), static_cast<int>(j));
        }
    }
    std::sort(met.begin(), met.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_GT(expected.size(), 400u);
    EXPECT_EQ(met, expected);
}

}  // namespace
}  // namespace hl
