/*
 * A two-point track and a follower at speed 6 are built for each test, and isMove decides whether
 * stepping the scene advances it. The tests then read its distance, position and axes, with 60
 * steps making one second. The last test also edits the track and rebuilds it under a follower
 * that has stopped.
 */
#include <gtest/gtest.h>

#include <string>

#include "CrowdFixture.h"
#include "game/crowd/PathFollower.h"

namespace hl::test {
namespace {

class PathFollowerTest : public CrowdFixture {
  protected:
    // A track from `from` to `to`, and a follower that is given it only when `handOver`.
    void Build(const std::string& from, const std::string& to, bool handOver = true) {
        std::string json = R"({"objects": [
          {"name": "Track", "components": {"PathCreator": {"points": [)" +
                           from + ", " + to + R"(]}}},
          {"name": "PathFollower", "components": {"PathFollower": {"speed": 6)" +
                           (handOver ? R"(, "path": "Track")" : "") + R"(}}}
        ]})";
        ASSERT_TRUE(Load(json));
        Step();
    }
    PathFollower& follower() { return Comp<PathFollower>("PathFollower"); }
    Transform& t() { return Get("PathFollower").transform(); }
};

TEST_F(PathFollowerTest, StaysWhereTheSceneLeftItUntilMoving) {
    Build("[0, 0, 0]", "[0, 0, 100]");
    // The offset from the track's start shows that an idle follower is not snapped onto its path.
    t().SetPosition(Vector3(3, 0, -2));
    Step(30);
    EXPECT_EQ(follower().distanceTravelled, 0);
    EXPECT_EQ(t().position(), Vector3(3, 0, -2));
}

TEST_F(PathFollowerTest, AdvancesAtItsSpeedFacingAlongThePath) {
    struct Case {
        const char* to;
        Vector3 expectedAtOneSecond;
        Vector3 facing;
    };
    const Case cases[] = {
        {"[0, 0, 100]", {0, 0, 6}, {0, 0, 1}},
        {"[100, 0, 0]", {6, 0, 0}, {1, 0, 0}},
        {"[-100, 0, 0]", {-6, 0, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // Each case loads objects with the same names, so the previous track and follower have to
        // go before the lookups by name.
        scene.Clear();
        Build("[0, 0, 0]", c.to);
        follower().isMove = true;
        Step(60);
        // 60 steps of 1/60 s at speed 6 make 6 units.
        EXPECT_NEAR(follower().distanceTravelled, 6, 1e-3);
        EXPECT_NEAR(glm::length(t().position() - c.expectedAtOneSecond), 0, 1e-2);
        EXPECT_NEAR(glm::length(t().forward() - c.facing), 0, 1e-3);
        EXPECT_NEAR(glm::length(t().up() - Vector3(0, 1, 0)), 0, 1e-4);
    }
}

TEST_F(PathFollowerTest, KeepsUprightOnASlope) {
    Build("[0, 0, 0]", "[0, 30, 100]");
    follower().isMove = true;
    Step(30);
    EXPECT_NEAR(glm::length(t().forward() - Vector3(0, 0, 1)), 0, 1e-3) << "no pitch on the slope";
    EXPECT_NEAR(glm::length(t().up() - Vector3(0, 1, 0)), 0, 1e-4);
    // 30 steps are half a second, so 3 units along a track about 104.4 long: the height is 3 * 30
    // / 104.4, about 0.86.
    EXPECT_GT(t().position().y, 0.5f) << "but it climbs with the path";
}

TEST_F(PathFollowerTest, AChangedPathIsPickedUpNearestToTheFollower) {
    // Handed over after the follower's first frame, as a level created later does.
    Build("[0, 0, 0]", "[0, 0, 100]", false);
    follower().path = &Comp<PathCreator>("Track");
    follower().isMove = true;
    Step(60);  // 6 units along
    follower().isMove = false;
    Step();
    // The track is moved 10 units back: the follower at z = 6 is 16 units along the new one.
    PathCreator& track = Comp<PathCreator>("Track");
    track.points = {Vector3(0, 0, -10), Vector3(0, 0, 90)};
    track.Rebuild();
    // Read without a Step after Rebuild, so the rebuild itself has to update the distance: from z
    // = -10 to z = 6 is 16.
    EXPECT_NEAR(follower().distanceTravelled, 16, 0.05);
}

}  // namespace
}  // namespace hl::test
