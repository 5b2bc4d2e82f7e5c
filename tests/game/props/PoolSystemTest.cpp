/*
 * Checks that pits open and close their doors, sink their button and count the zombies that fall
 * in. The tests place pit templates or build a small pit from JSON, open it, advance the scene at
 * 60 frames per second and compare local poses with the expected end poses. Closing comes from a
 * direct ClosePool call or from the drop count reaching maxDropCount. isOpened changes within the
 * call while the doors need frames to move, so poses are compared after enough stepped time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PropsScene.h"
#include "game/props/PitDoors.h"
#include "game/props/PoolSystem.h"
#include "game/props/SpikePoolSystem.h"

namespace hl::test {
namespace {

// 1 when two rotations are the same, whatever the sign of the quaternion.
float Same(const Quaternion& a, const Quaternion& b) {
    // For unit quaternions this is the cosine of half the angle between them: 90 degrees apart
    // gives about 0.707. The 1e-4 tolerance used below therefore accepts roughly 1.6 degrees.
    return std::abs(glm::dot(a, b));
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PoolSystemTest : public PropsScene {};

TEST_F(PoolSystemTest, LavaDoorsSlideAndSpikeDoorsFlipWhileTheButtonSinks) {
    ASSERT_TRUE(LoadProps());
    for (const char* name : {"LavaPit", "SpikePit"}) {
        SCOPED_TRACE(name);
        // The 90 degree yaw makes local and world axes differ, so the local poses below hold only
        // if the doors move in the pit's own space.
        GameObject& root = Place(name, Vector3(0, 0, 0), 90);
        Step();
        PoolSystem& pit = Comp<PoolSystem>(root, "");
        Transform& cap = Child(root, "Button/Cap");
        Transform& front = Child(root, "FrontDoor");
        Transform& rear = Child(root, "RearDoor");
        const Quaternion frontShut = front.localRotation();
        const Quaternion rearShut = rear.localRotation();

        pit.OpenPool();
        EXPECT_TRUE(pit.isOpened);
        // 0.15 s is 9 frames, when the cap must still be on its way down; after 18 frames it must
        // have arrived.
        StepSeconds(0.15f);
        EXPECT_GT(cap.localPosition().y, PitDoors::kButtonDownY);
        StepSeconds(0.15f);
        EXPECT_NEAR(cap.localPosition().y, PitDoors::kButtonDownY, 1e-4f);
        // Flipping doors must be done at 0.3 s. Sliding ones are still moving then and get 0.45 s
        // more, 0.75 s in total.
        if (pit.poolType == PoolType::SpikePool) {
            EXPECT_NEAR(Same(front.localRotation(), math::Euler(Vector3(-90, 0, 0))), 1, 1e-4f);
            EXPECT_NEAR(Same(rear.localRotation(), math::Euler(Vector3(-90, 180, 0))), 1, 1e-4f);
        } else {
            EXPECT_LT(front.localPosition().z, 3);  // still sliding
            StepSeconds(0.45f);
            ExpectNear(front.localPosition(), Vector3(0, 0.11f, 3));
            ExpectNear(rear.localPosition(), Vector3(0, 0.11f, -3));
        }

        pit.ClosePool();
        EXPECT_FALSE(pit.isOpened);
        StepSeconds(0.75f);
        if (pit.poolType == PoolType::SpikePool) {
            EXPECT_NEAR(Same(front.localRotation(), frontShut), 1, 1e-4f);
            EXPECT_NEAR(Same(rear.localRotation(), rearShut), 1, 1e-4f);
        } else {
            ExpectNear(front.localPosition(), Vector3(0, 0.1f, 0.81f));
            ExpectNear(rear.localPosition(), Vector3(0, 0.1f, -0.87f));
        }
        // Closing does not raise the button again.
        EXPECT_NEAR(cap.localPosition().y, PitDoors::kButtonDownY, 1e-4f);
    }
}

TEST_F(PoolSystemTest, OpeningAnOpenPitDoesNothing) {
    ASSERT_TRUE(LoadProps());
    GameObject& root = Place("LavaPit");
    Step();
    PoolSystem& pit = Comp<PoolSystem>(root, "");
    pit.OpenPool();
    StepSeconds(0.8f);
    Transform& front = Child(root, "FrontDoor");
    // Moves the door to a place no animation puts it. If the second OpenPool restarted the slide,
    // the door would be back at z 3 after 0.8 s instead of staying at 5.
    front.SetLocalPosition(Vector3(0, 0.11f, 5));
    pit.OpenPool();
    StepSeconds(0.8f);
    ExpectNear(front.localPosition(), Vector3(0, 0.11f, 5));
}

TEST_F(PoolSystemTest, ThirdFallClosesThePitAndTheFourthZombieWalksOver) {
    ASSERT_TRUE(LoadProps());
    GameObject& root = Place("LavaPit");
    Step();
    PoolSystem& pit = Comp<PoolSystem>(root, "");
    pit.maxDropCount = 3;
    // A zombie on the closed pit is no fall.
    Enemy& early = Zombie(Vector3(-3, 0, 4));
    // At speed 4 the zombie covers about 6 units, from z 4 to about -2, which takes it across the
    // pit's origin.
    StepSeconds(1.5f);
    EXPECT_EQ(pit.currentDropCount, 0);
    EXPECT_FALSE(early.isDie);
    early.isMoving = false;
    // Taken out of the scene so that it cannot add to the drop count once the pit opens.
    early.gameObject()->SetActive(false);

    pit.OpenPool();
    StepSeconds(0.8f);
    std::vector<Enemy*> zombies;
    // Spaced 5 units apart at speed 4, they arrive about 1.25 s after one another, longer than the
    // 0.75 s the doors need to shut. The fourth starts at z 21 and needs a little over 6 s to pass
    // -4, well within the 12 s limit.
    for (int i = 0; i < 4; ++i) zombies.push_back(&Zombie(Vector3(0, 0, 6 + 5.0f * i)));
    for (int second = 0; second < 12 && zombies[3]->transform()->position().z > -4; ++second) {
        StepSeconds(1);
        if (pit.currentDropCount < 3) {
            EXPECT_TRUE(pit.isOpened);
        }
    }
    EXPECT_EQ(pit.currentDropCount, 3);
    EXPECT_FALSE(pit.isOpened);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(zombies[i]->isDie) << "zombie " << i;
    EXPECT_FALSE(zombies[3]->isDie);
    EXPECT_LT(zombies[3]->transform()->position().z, -4);  // crossed the closed doors
    ExpectNear(Child(root, "FrontDoor").localPosition(), Vector3(0, 0.1f, 0.81f));
}

TEST_F(PoolSystemTest, SpikePoolSystemSlidesItsDoorsAndClosesAtItsCount) {
    ASSERT_TRUE(LoadProps(R"(
      {"name": "Pit", "components": {"SpikePoolSystem": {
         "frontDoor": "Pit/Front", "rearDoor": "Pit/Rear", "buttonObject": "Pit/Cap",
         "maxDropCount": 2}},
       "children": [
         {"name": "Front", "position": [0, 0.1, 0.81]},
         {"name": "Rear", "position": [0, 0.1, -0.87]},
         {"name": "Cap", "position": [0.5, 0, 2]}]})"));
    SpikePoolSystem& pit = *scene.Find("Pit")->GetComponent<SpikePoolSystem>();
    pit.OpenPool();
    StepSeconds(0.75f);
    // These doors slide to the same end positions as the lava pit's, unlike those of the SpikePit
    // template, which turn.
    ExpectNear(scene.Find("Pit/Front")->transform().localPosition(), Vector3(0, 0.11f, 3));
    ExpectNear(scene.Find("Pit/Rear")->transform().localPosition(), Vector3(0, 0.11f, -3));
    ExpectNear(scene.Find("Pit/Cap")->transform().localPosition(), Vector3(0.5f, -0.332f, 2));
    // With maxDropCount 2 the first drop leaves the pit open and the second closes it within the
    // call, before a frame is stepped.
    pit.DropEnemy();
    EXPECT_TRUE(pit.isOpened);
    pit.DropEnemy();
    EXPECT_FALSE(pit.isOpened);
    StepSeconds(0.75f);
    ExpectNear(scene.Find("Pit/Front")->transform().localPosition(), Vector3(0, 0.1f, 0.81f));
    ExpectNear(scene.Find("Pit/Rear")->transform().localPosition(), Vector3(0, 0.1f, -0.87f));
}

}  // namespace
}  // namespace hl::test
