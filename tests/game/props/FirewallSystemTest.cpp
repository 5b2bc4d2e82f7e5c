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

TEST_F(FirewallSystemTest, SwitchedOnTwiceFiresFortyVolleysBesideTheAutomaticShots) {
    ASSERT_TRUE(LoadProps());
    GameObject& wall = Place("FireWallTrap");
    FirewallGun& automatic = Comp<FirewallGun>(wall, "Guns/Gun_0");
    automatic.isFireOn = true;
    automatic.firePeriod = 2.42f;  // fires on frames 146, 292, 438
    Step();
    FirewallSystem& system = Comp<FirewallSystem>(wall, "");
    AppearanceCounter fire(scene, "FireGround");

    system.EnableSystem();
    EXPECT_EQ(fire.Update(), 5);  // the first volley at once, one shot per gun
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
            EXPECT_EQ(fire.total, 40 * 5 + 2);
        }
    }
    EXPECT_EQ(fire.total, 40 * 5 + 3);
    EXPECT_TRUE(system.isEnabled);
}

TEST_F(FirewallSystemTest, AutomaticGunKeepsItsPeriodAndTheDKeyTogglesIt) {
    ASSERT_TRUE(LoadProps());
    GameObject& lane = Place("FireGunLane");
    FirewallGun& gun = Comp<FirewallGun>(lane, "");
    ASSERT_TRUE(gun.isFireOn);
    gun.firePeriod = 1;
    AppearanceCounter fire(scene, "Obstacle");
    std::vector<int> shots;
    for (int frame = 1; frame <= 600; ++frame) {
        const float before = gun.fireTimer;
        Step();
        if (fire.Update()) {
            shots.push_back(frame);
            EXPECT_GT(before + Time::deltaTime, gun.firePeriod);
            EXPECT_EQ(gun.fireTimer, 0);
        } else {
            EXPECT_LE(gun.fireTimer, gun.firePeriod);
        }
    }
    ASSERT_GE(shots.size(), 9u);
    EXPECT_LE(shots.size(), 10u);
    EXPECT_GE(shots[0], 60);
    EXPECT_LE(shots[0], 61);

    Press("D");
    Step();
    EXPECT_FALSE(gun.isFireOn);
    fire.Update();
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
    ObjectRef<GameObject> shot(fire[0]);
    const Vector3 muzzle = gun.fireTransform->position();
    EXPECT_NEAR(glm::distance(shot->transform().position(), muzzle), 0, 1e-4f);

    StepSeconds(0.5f);
    const float expected = gun.projectileSpeed * FirewallGun::kForceScale * Time::fixedDeltaTime;
    const Vector3 v = shot->GetComponent<RigidBody>()->velocity;
    EXPECT_NEAR(v.x, expected, 1e-3f);  // the wall faces +x
    EXPECT_NEAR(v.z, 0, 1e-3f);
    StepSeconds(2);
    EXPECT_NEAR(shot->GetComponent<RigidBody>()->velocity.x, expected, 1e-3f);
    StepSeconds(1.4f);
    EXPECT_TRUE(shot);
    StepSeconds(0.2f);
    EXPECT_FALSE(shot);
}

TEST_F(FirewallSystemTest, SpaceFiresEveryActiveGunOfTheWallOnce) {
    ASSERT_TRUE(LoadProps());
    GameObject& wall = Place("FireWallTrap");
    Child(wall, "Guns/Gun_4").gameObject()->SetActive(false);
    Step();
    AppearanceCounter fire(scene, "FireGround");
    Press("Space");
    Step();
    EXPECT_EQ(fire.Update(), 4);
    Step(30);
    EXPECT_EQ(fire.Update(), 0);
}

TEST_F(FirewallSystemTest, WallFireBurnsZombiesAndLaneFireKillsMembers) {
    ASSERT_TRUE(LoadProps());
    GameObject& wall = Place("FireWallTrap");
    GameObject& lane = Place("FireGunLane", Vector3(20, 0, 0));
    Step();
    CharacterParent::instance->characterCount = 100;  // a life cap above the zombie's life
    // Standing in the way of the wall's middle gun, and of the lane's gun.
    Enemy& zombie = Zombie(Vector3(0, 0, 6), 180, 0);
    zombie.isMoving = false;
    CharacterController& spared = Member(Vector3(0.3f, 0, 10));
    CharacterController& burnt = Member(Vector3(20, 0, -6));
    const float life = zombie.life;
    Comp<FirewallGun>(wall, "Guns/Gun_2").Fire();
    StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(zombie.life, life - 1);
    EXPECT_FALSE(spared.isDie);
    EXPECT_TRUE(burnt.isDie);
    (void)lane;
}

}  // namespace
}  // namespace hl::test
