/*
 * Checks the metal ball trap: it stays hidden until the crowd reaches its trigger, then rolls
 * straight on at a fixed speed and kills the zombies and members in its path. The first test
 * follows the ball from the trigger through two victims; the second shows the ball directly and
 * looks only at the turning of its mesh.
 */
#include <gtest/gtest.h>

#include "PropsScene.h"
#include "game/crowd/CharacterParent.h"
#include "game/props/MetalBall.h"
#include "platform/physics/Collider.h"

namespace hl::test {
namespace {

class MetalBallTest : public PropsScene {};

TEST_F(MetalBallTest, CrowdShowsTheBallThatRollsOnAtItsSpeedThroughWhatItCrushes) {
    ASSERT_TRUE(LoadProps());
    GameObject& root = Place("MetalBallTrap");
    Transform& ball = Child(root, "Ball");
    Step();
    EXPECT_FALSE(ball.gameObject()->activeSelf());
    const Vector3 start = ball.position();

    // The crowd's volume meets the trigger: the hidden ball is shown.
    CharacterParent::instance->OnTriggerEnter(
        *Child(root, "Trigger").gameObject()->GetComponent<Collider>());
    ASSERT_TRUE(ball.gameObject()->activeSelf());
    MetalBall& metal = *ball.gameObject()->GetComponent<MetalBall>();

    // The zombie waits 12 units and the member 20 units down the track, both within half a unit of
    // its middle. The other member stands 4 units aside and must live.
    Enemy& zombie = Zombie(Vector3(0.5f, 0, start.z - 12), 180, 0);
    zombie.isMoving = false;
    CharacterController& member = Member(Vector3(-0.5f, 0, start.z - 20));
    CharacterController& aside = Member(Vector3(4, 0, start.z - 20));
    const Vector3 from = ball.position();
    const int frames = 180;
    Step(frames);
    const float seconds = frames / 60.0f;
    // Straight on along its facing (towards -z here), at its own speed.
    EXPECT_NEAR(ball.position().x, from.x, 1e-3f);
    EXPECT_NEAR(ball.position().z, from.z - metal.ballSpeed * seconds, 0.2f);
    EXPECT_TRUE(zombie.isDie);
    EXPECT_TRUE(member.isDie);
    EXPECT_FALSE(aside.isDie);

    const float z = ball.position().z;
    // One more second must cover exactly one second's worth of speed, within a tighter tolerance,
    // which shows that the hits have not slowed the ball.
    Step(60);
    EXPECT_NEAR(ball.position().z, z - metal.ballSpeed, 1e-2f);
}

TEST_F(MetalBallTest, BallMeshSpinsAboutItsOwnX) {
    ASSERT_TRUE(LoadProps());
    GameObject& root = Place("MetalBallTrap");
    Transform& ball = Child(root, "Ball");
    ball.gameObject()->SetActive(true);
    MetalBall& metal = *ball.gameObject()->GetComponent<MetalBall>();
    metal.rotateSpeed = 120;
    Transform& mesh = Child(root, "Ball/BallMesh");
    const Quaternion start = mesh.localRotation();
    Step(45);  // 0.75 s: 90 degrees
    const Quaternion expected = start * math::Euler(Vector3(90, 0, 0));
    // A quaternion and its negative describe the same rotation, so the size of the dot product is
    // compared with 1, not its sign.
    EXPECT_NEAR(std::abs(glm::dot(mesh.localRotation(), expected)), 1, 1e-4f);
}

}  // namespace
}  // namespace hl::test
