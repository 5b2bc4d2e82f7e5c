/*
 * Checks the fire wall and the single fire gun: when they fire, how a projectile moves and ends,
 * and whom it hurts. Guns fire on their own timer, in volleys started by EnableSystem, on a key
 * press, or by a direct call to Fire. Shots are counted by the objects that appear under a tag,
 * with the counter updated as the frames run. Frames are stepped one by one wherever the exact
 * moment of a shot matters.
 */
#include <gtest/gtest.h>

#include "PropsScene.h"
#include "game/crowd/CharacterParent.h"
#include "game/props/FirewallGun.h"
#include "game/props/FirewallSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/EventSystem.h"

namespace hl::test {
namespace {

class FirewallSystemTest : public PropsScene {
  protected:
    void Press(std::string_view key) { scene.System<EventSystem>().KeyDown(key); }
};

// The second EnableSystem comes while the first round is still running, and in all forty volleys
// per gun must come out. The one automatic gun adds its own shots on top: two by frame 400, and a
// third before frame 480.
TEST_F(FirewallSystemTest, SwitchedOnTwiceFiresFortyVolleysBesideTheAutomaticShots) {
    ASSERT_TRUE(LoadProps());
    GameObject& wall = Place("FireWallTrap");
    FirewallGun& automatic = Comp<FirewallGun>(wall, "Guns/Gun_0");
    automatic.isFireOn = true;
    automatic.firePeriod = 2.42f;  // fires on frames 146, 292, 438
    Step();
    FirewallSystem& system = Comp<FirewallSystem>(wall, "");
    const int guns = static_cast<int>(wall.GetComponentsInChildren<FirewallGun>().size());
    ASSERT_GT(guns, 1);
    // The counter has to be updated every frame: the run lasts 8 s and a projectile only about 4,
    // so counting what exists at the end would miss the early ones.
    AppearanceCounter fire(scene, "FireGround");

    system.EnableSystem();
    EXPECT_EQ(fire.Update(), guns);  // the first volley at once, one shot per gun
    int frame = 1;
    for (; frame <= 60; ++frame) {
        Step();
        fire.Update();
    }
    system.EnableSystem();
    for (; frame <= 480; ++frame) {
        Step();
        fire.Update();
        if (frame == 400) {
            EXPECT_EQ(fire.total, 40 * guns + 2);
        }
    }
    EXPECT_EQ(fire.total, 40 * guns + 3);
    EXPECT_TRUE(system.isEnabled);
}

TEST_F(FirewallSystemTest, AutomaticGunKeepsItsPeriodAndTheDKeyTogglesIt) {
    ASSERT_TRUE(LoadProps());
    GameObject& lane = Place("FireGunLane");
    FirewallGun& gun = Comp<FirewallGun>(lane, "");
    ASSERT_TRUE(gun.isFireOn);
    gun.firePeriod = 1;
    AppearanceCounter fire(scene, "Obstacle");
    fire.Update();  // the thrower's own body
    fire.total = 0;
    std::vector<int> shots;
    for (int frame = 1; frame <= 600; ++frame) {
        // A shot sets the timer back to 0, so the value that led to it must be kept from before
        // the frame.
        const float before = gun.fireTimer;
        Step();
        if (fire.Update()) {
            shots.push_back(frame);
            // The timer has to pass the period; reaching it exactly does not fire.
            EXPECT_GT(before + Time::deltaTime, gun.firePeriod);
            EXPECT_EQ(gun.fireTimer, 0);
        } else {
            EXPECT_LE(gun.fireTimer, gun.firePeriod);
        }
    }
    // Summed frame times may fall just short of 1 s at frame 60, so a period takes 60 or 61
    // frames. 600 frames therefore hold nine or ten shots.
    ASSERT_GE(shots.size(), 9u);
    EXPECT_LE(shots.size(), 10u);
    EXPECT_GE(shots[0], 60);
    EXPECT_LE(shots[0], 61);

    // Upper and lower case both count as the key: the first press switches the gun off, the second
    // on again.
    Press("D");
    Step();
    EXPECT_FALSE(gun.isFireOn);
    fire.Update();
    // Two full periods, long enough for a gun still running to give itself away.
    StepSeconds(2);
    EXPECT_EQ(fire.Update(), 0);
    Press("d");
    Step();
    EXPECT_TRUE(gun.isFireOn);
}

TEST_F(FirewallSystemTest, ProjectileIsPushedForOneStepAndGoneAfterFourSeconds) {
    ASSERT_TRUE(LoadProps());
    GameObject& wall = Place("FireWallTrap", Vector3(0, 0, 0), 90);
    Step();
    FirewallGun& gun = Comp<FirewallGun>(wall, "Guns/Gun_2");
    gun.Fire();
    std::vector<GameObject*> fire = scene.FindGameObjectsWithTag("FireGround");
    ASSERT_EQ(fire.size(), 1u);
    // The reference turns false once the projectile is destroyed, where the plain pointer would
    // dangle.
    ObjectRef<GameObject> shot(fire[0]);
    const Vector3 muzzle = gun.fireTransform->position();
    EXPECT_NEAR(glm::distance(shot->transform().position(), muzzle), 0, 1e-4f);

    StepSeconds(0.5f);
    // A force that acts for a single physics step leaves a speed of force times step length. A
    // push lasting longer would give a multiple of it.
    const float expected = gun.projectileSpeed * FirewallGun::kForceScale * Time::fixedDeltaTime;
    const Vector3 along = gun.fireTransform->forward() * expected;
    EXPECT_GT(along.x, 0.9f * expected);  // the wall faces +x
    EXPECT_NEAR(glm::distance(shot->GetComponent<RigidBody>()->velocity, along), 0, 1e-3f);
    StepSeconds(2);
    // Two seconds later the speed is unchanged, so nothing pushes, slows or drops the projectile
    // in flight.
    EXPECT_NEAR(glm::distance(shot->GetComponent<RigidBody>()->velocity, along), 0, 1e-3f);
    // This makes 0.5 + 2 + 1.4 = 3.9 s of flight; the next 0.2 s pass the four-second mark.
    StepSeconds(1.4f);
    EXPECT_TRUE(shot);
    StepSeconds(0.2f);
    EXPECT_FALSE(shot);
}

TEST_F(FirewallSystemTest, SpaceFiresEveryActiveGunOfTheWallOnce) {
    ASSERT_TRUE(LoadProps());
    GameObject& wall = Place("FireWallTrap");
    // One of the wall's four guns is switched off, which leaves three to answer the key.
    Child(wall, "Guns/Gun_3").gameObject()->SetActive(false);
    Step();
    AppearanceCounter fire(scene, "FireGround");
    Press("Space");
    Step();
    EXPECT_EQ(fire.Update(), 3);
    // Half a second more must bring no shot, since the press counts once.
    Step(30);
    EXPECT_EQ(fire.Update(), 0);
}

TEST_F(FirewallSystemTest, WallFireBurnsZombiesAndLaneFireKillsMembers) {
    ASSERT_TRUE(LoadProps());
    GameObject& wall = Place("FireWallTrap");
    GameObject& lane = Place("FireGunLane", Vector3(20, 0, 0));
    Step();
    CharacterParent::instance->characterCount = 100;  // a life cap above the zombie's life
    // Standing in the way of one of the wall's guns, and of the lane's gun.
    FirewallGun& gun = Comp<FirewallGun>(wall, "Guns/Gun_0");
    const Vector3 muzzle = gun.fireTransform->position();
    const Vector3 ahead = gun.fireTransform->forward();
    Enemy& zombie = Zombie(Vector3(muzzle.x + ahead.x * 6, 0, muzzle.z + ahead.z * 6), 180, 0);
    zombie.isMoving = false;
    // Stands on the same line as the zombie, four units farther from the muzzle.
    CharacterController& spared =
        Member(Vector3(muzzle.x + ahead.x * 10, 0, muzzle.z + ahead.z * 10));
    CharacterController& burnt = Member(Vector3(20, 0, -6));
    const float life = zombie.life;
    // Only the wall's gun is fired by hand; the lane's gun fires by its own timer within the 1.5 s
    // that follow.
    gun.Fire();
    StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(zombie.life, life - 1);
    EXPECT_FALSE(spared.isDie);
    EXPECT_TRUE(burnt.isDie);
    (void)lane;
}

}  // namespace
}  // namespace hl::test
