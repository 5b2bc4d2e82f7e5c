/*
 * Checks the obstacle that moves back and forth between two points: its timing, how it picks up
 * moved end points, and that it kills a member in its way. The first test compares positions at
 * fixed times over a little more than one full round; the second stands one member on the path and
 * one beside it.
 */
#include <gtest/gtest.h>

#include "PropsScene.h"
#include "game/props/MovingObstacle.h"

namespace hl::test {
namespace {

class MovingObstacleTest : public PropsScene {};

// It waits at the left until 2 s, reaches the right at 4.5 s, waits until 6.5 s, is back at 9 s,
// leaves at 11 s and arrives at 13.5 s. Halfway through the first crossing, at 3.25 s, it must be
// in the middle.
TEST_F(MovingObstacleTest, WaitsTwoSecondsCrossesInTwoAndAHalfAndReadsEndsAfresh) {
    ASSERT_TRUE(LoadProps());
    // Placed turned, so that the ends are world points across a track running along +x.
    GameObject& root = Place("MovingObstacleTrap", Vector3(10, 0, 5), 90);
    Transform& obstacle = Child(root, "Obstacle");
    Transform& left = Child(root, "LeftPoint");
    Transform& right = Child(root, "RightPoint");
    const Vector3 leftAt = left.position();
    const Vector3 rightAt = right.position();
    const Vector3 movedRight = rightAt + Vector3(3, 0, 0);
    auto near = [](const Vector3& a, const Vector3& b) { return glm::distance(a, b) < 0.05f; };

    struct Mark {
        float seconds;
        Vector3 at;
    };
    const Vector3 middle = (leftAt + rightAt) * 0.5f;
    int frame = 0;
    for (const Mark& m :
         {Mark{1, leftAt}, Mark{2, leftAt}, Mark{3.25f, middle}, Mark{4.5f, rightAt},
          Mark{6.5f, rightAt}, Mark{9, leftAt}, Mark{11, leftAt}, Mark{13.5f, movedRight}}) {
        // The frame count carries on from mark to mark, so the times are counted from the start.
        for (; frame < static_cast<int>(m.seconds * 60 + 0.5f); ++frame) Step();
        EXPECT_TRUE(near(obstacle.position(), m.at))
            << "at " << m.seconds << " s: " << obstacle.position().x << ", "
            << obstacle.position().z;
        // Moved before the first crossing began: that crossing keeps its end, the next one not.
        if (m.seconds == 1) right.SetPosition(movedRight);
    }
}

TEST_F(MovingObstacleTest, KillsTheMemberInItsWay) {
    ASSERT_TRUE(LoadProps());
    GameObject& root = Place("MovingObstacleTrap");
    CharacterController& member = Member(Vector3(0, 0, 0));
    CharacterController& aside = Member(Vector3(0, 0, 3));
    // The first crossing passes the middle, where the member stands, at 3.25 s.
    StepSeconds(3.5f);
    EXPECT_TRUE(member.isDie);
    EXPECT_FALSE(aside.isDie);
    (void)root;
}

}  // namespace
}  // namespace hl::test
