/*
 * Checks how bullets wear a zombie down: damage by bullet type and difficulty, the cap that crowd
 * size puts on life, the colour flash and burst, and the boss's shield, armour and random level
 * bonuses. Most tests build a zombie, fix its life with SetDefaults and pass bullet colliders
 * straight to OnTriggerEnter; one lets a fired bullet arrive through the physics step. Crowd size
 * matters throughout, because a small crowd lowers the cap and shortens a fight, so tests about
 * something else set a crowd of 1000.
 */
#include <gtest/gtest.h>

#include "EnemyScene.h"
#include "game/combat/Bullet.h"
#include "game/enemies/HitFeedback.h"
#include "game/flow/RemoteConfigManager.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"

namespace hl::test {
namespace {

class EnemyDamageTest : public EnemyScene {
  protected:
    // One bullet of a type entering the zombie, as the physics step delivers it.
    void Hit(Enemy& e, int bulletType = 0) {
        GameObject& b = SpawnBullet(bulletType);
        e.OnTriggerEnter(*b.GetComponent<Collider>());
    }
    // Uses a new bullet for each hit and returns the number of the one that killed. If the zombie
    // outlives the limit it returns -1, which matches no expected count.
    int HitsToDie(Enemy& e, int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            Hit(e);
            if (e.isDie) return i;
        }
        return -1;
    }
};

// The expected damage is the type's base divided by the difficulty: type 5 has base 4, so it takes
// 4 at difficulty 1, 2 at difficulty 2 and 1 at difficulty 4.
struct DamageCase {
    int bulletType;
    float gameDifficulty;
    float damage;
};

TEST_F(EnemyDamageTest, BulletDamageByTypeIsDividedByTheDifficulty) {
    ASSERT_TRUE(LoadEnemies());
    SetCrowd(1000);  // cap far above the life
    const DamageCase cases[] = {{0, 1, 1}, {3, 1, 1}, {9, 1, 2},    {5, 1, 4},
                                {9, 2, 1}, {5, 2, 2}, {0, 2, 0.5f}, {5, 4, 1}};
    for (const DamageCase& c : cases) {
        SCOPED_TRACE("bullet " + std::to_string(c.bulletType) + " at difficulty " +
                     std::to_string(c.gameDifficulty));
        // Read by the zombie on its first frame.
        RemoteConfigManager::Instance->gameDifficulty = c.gameDifficulty;
        Enemy& e = SpawnZombie("ZombieNormal");
        EXPECT_FLOAT_EQ(e.gameDifficulty, c.gameDifficulty);
        // SetDefaults multiplies the life by the enemy level, so 50 stays 50 only because this
        // kind is level 1.
        e.SetDefaults(50, 0, false, false);
        GameObject& b = SpawnBullet(c.bulletType);
        e.OnTriggerEnter(*b.GetComponent<Collider>());
        EXPECT_FLOAT_EQ(e.life, 50 - c.damage);
        // The bullet was used up on the zombie.
        EXPECT_TRUE(c.bulletType == Bullet::kSniper || b.GetComponent<Bullet>()->isPooled);
    }
}

TEST_F(EnemyDamageTest, FiredBulletHitsTheZombieThroughThePhysicsStep) {
    ASSERT_TRUE(LoadEnemies());
    SetCrowd(1000);
    Enemy& e = SpawnZombie("ZombieBig", Vector3(0, 0, 10));
    e.SetDefaults(5, 0, false, false);
    ASSERT_FLOAT_EQ(e.life, 15);  // level 3
    GameObject* b =
        scene.Instantiate(*templates.Find("Bullet9"), Vector3(0, 1, 0), Quaternion(1, 0, 0, 0));
    StepSeconds(0.5f);
    // Type 9 takes 2 at difficulty 1, so 15 falls to 13; a second count of the same bullet would
    // show as 11.
    EXPECT_FLOAT_EQ(e.life, 13);
    EXPECT_EQ(b->GetComponent<Bullet>()->destroyCounter, 1);  // the sniper bullet flies on
}

TEST_F(EnemyDamageTest, AHitFlashesTheBodyAndTheDeathKeepsItsColourAndBursts) {
    ASSERT_TRUE(LoadEnemies());
    SetCrowd(1000);
    Enemy& e = SpawnZombie("ZombieNormal");
    // Three lives against bullets of damage 1: the first hit tests the flash, the second starts
    // another, the third kills during it.
    e.SetDefaults(3, 0, false, false);
    auto* feedback = e.GetComponent<HitFeedback>();
    ASSERT_NE(feedback, nullptr) << "the zombie templates carry their hit feedback";
    MeshRenderer& body = *e.gameObject()->GetComponentInChildren<MeshRenderer>(true);
    ASSERT_EQ(body.material().color, e.lifeColor);

    Hit(e);
    EXPECT_EQ(body.material().color, feedback->flashColor);
    StepSeconds(feedback->flashTime + 0.05f);
    EXPECT_EQ(body.material().color, e.lifeColor) << "back to its colour";

    auto bursts = [&] {
        int n = 0;
        // Comparing rfind from position 0 with 0 is a prefix test, so copies with a longer name
        // are counted too.
        scene.ForEachObject([&](GameObject& go) { n += go.name.rfind("ZombieBurst", 0) == 0; });
        return n;
    };
    Hit(e);
    Step();  // mid-flash
    Hit(e);  // the third kills
    ASSERT_TRUE(e.isDie);
    StepSeconds(feedback->flashTime + 0.05f);
    EXPECT_EQ(body.material().color, e.deathColor) << "the flash does not bring the dead back";
    EXPECT_EQ(bursts(), 1);
    // Together with the wait above this passes the full burst life since the death, so the burst
    // must be gone.
    StepSeconds(feedback->burstLife);
    EXPECT_EQ(bursts(), 0) << "the burst is destroyed after its life";
}

// Each hit first takes its damage; if the life left is still above the cap, it falls to the cap
// minus one. With 25 members the cap is 3: life 5 goes to 4, which is over, and lands on 2, then
// 1, then 0, three hits in all. A life equal to the cap is left as it is.
struct CapCase {
    int members;
    int startLife;  // SetDefaults life at enemyLevel 1
    int hits;       // bullets of damage 1 until death
};

TEST_F(EnemyDamageTest, LifeIsCappedByCrowdSize) {
    ASSERT_TRUE(LoadEnemies());
    const CapCase cases[] = {
        {1, 3, 1},    // 2 left, above the cap of 1: drops to 0
        {10, 3, 1},   //
        {1, 2, 2},    // 1 left, equal to the cap: kept
        {11, 3, 3},   // cap 2: 2, 1, 0
        {25, 5, 3},   // cap 3: 4 -> 2, 1, 0
        {25, 3, 3},   // 2 kept (under 3), 1, 0
        {0, 100, 1},  // cap 0: any hit leaves -1
    };
    for (const CapCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.members) + " members, life " + std::to_string(c.startLife));
        SetCrowd(c.members);
        Enemy& e = SpawnZombie("ZombieNormal");
        ASSERT_EQ(e.enemyLevel, 1);
        e.SetDefaults(c.startLife, 0, false, false);
        EXPECT_EQ(HitsToDie(e), c.hits);
        EXPECT_EQ(e.maxLife, Enemy::LifeCap(1, c.members));
    }
    // The cap is the level times the number of started tens in the crowd: 25 members at level 3
    // give 3 * 3 = 9, and 20 members at level 2 give 2 * 2 = 4.
    EXPECT_EQ(Enemy::LifeCap(3, 25), 9);
    EXPECT_EQ(Enemy::LifeCap(2, 20), 4);
}

TEST_F(EnemyDamageTest, DeadZombieIgnoresBulletsAndLeavesThemUnspent) {
    ASSERT_TRUE(LoadEnemies());
    SetCrowd(1);
    Enemy& e = SpawnZombie("ZombieNormal");
    e.SetDefaults(1, 0, false, false);
    // One life, one bullet: the zombie is dead before the bullet under test arrives.
    Hit(e);
    ASSERT_TRUE(e.isDie);
    GameObject& b = SpawnBullet(0);
    e.OnTriggerEnter(*b.GetComponent<Collider>());
    EXPECT_FALSE(b.GetComponent<Bullet>()->isPooled);
}

TEST_F(EnemyDamageTest, ShieldBreaksAtLife35ThenArmourFlashes) {
    ASSERT_TRUE(LoadEnemies());
    SetCrowd(1000);
    Enemy& boss = SpawnZombie("ZombieBoss");
    ASSERT_TRUE(boss.isBoss);
    // Whatever the roll gave, give it the shield.
    boss.isShied = true;
    // The flag and the shield object must agree, as they do after a roll, so both are set by hand.
    boss.shield->SetActive(true);
    boss.SetDefaults(1, 0, false, false);
    // Set after SetDefaults, which would overwrite it. From 37 the first hit leaves the shield
    // whole at 36 and the second reaches the breaking point of 35.
    boss.life = 37;
    MeshRenderer* shieldR = boss.shield->GetComponent<MeshRenderer>();
    // The flash is read from materials[2], so a shorter list has to stop the test here.
    ASSERT_GE(shieldR->materials.size(), 3u);
    MeshRenderer* chestR = boss.chestArmor->GetComponent<MeshRenderer>();
    const Color chestBefore = chestR->material().color;

    Hit(boss);  // 36
    EXPECT_TRUE(boss.shield->activeSelf());
    Step(2);
    EXPECT_NE(shieldR->materials[2].color, boss.armorBaseColor);  // flashing
    EXPECT_EQ(chestR->material().color, chestBefore);
    // The flash is over within 0.2 s, so the shield has its base colour again before the next hit.
    StepSeconds(0.2f);
    EXPECT_EQ(shieldR->materials[2].color, boss.armorBaseColor);  // and back

    const size_t before = scene.objectCount();
    Hit(boss);  // 35
    EXPECT_FLOAT_EQ(boss.life, 35);
    EXPECT_FALSE(boss.shield->activeSelf());
    EXPECT_EQ(boss.enemyAC->lastTrigger, "isRun");
    EXPECT_GT(scene.objectCount(), before + 1);  // the broken-shield effect beside the bullet
    Step(2);
    EXPECT_NE(chestR->material().color, boss.armorBaseColor);

    // Lets the chest flash of the breaking hit fade, so that the colour seen after the next hit
    // comes from that hit.
    StepSeconds(0.2f);
    Hit(boss);  // 34: the chest and head flash, the shield stays off
    Step(2);
    EXPECT_FALSE(boss.shield->activeSelf());
    EXPECT_NE(chestR->material().color, boss.armorBaseColor);
    EXPECT_FALSE(boss.isDie);
}

TEST_F(EnemyDamageTest, BossRollsAddTheirBonusToTheLevel) {
    ASSERT_TRUE(LoadEnemies());
    int shields = 0, helmets = 0;
    // With 200 bosses about 120 shields and 80 helmets are expected. The margin of 24 is roughly
    // three and a half standard deviations (about 7 each), wide enough that a chance failure is
    // rare.
    const int n = 200;
    for (int i = 0; i < n; ++i) {
        Enemy& boss = SpawnZombie("ZombieBoss");
        const bool helmet = boss.headArmor->activeSelf();
        EXPECT_EQ(boss.shield->activeSelf(), boss.isShied);
        // The bonuses add up independently: 5 with neither, 55 with the shield, 25 with the
        // helmet, 75 with both.
        EXPECT_EQ(boss.enemyLevel, 5 + (boss.isShied ? 50 : 0) + (helmet ? 20 : 0));
        shields += boss.isShied;
        helmets += helmet;
    }
    EXPECT_NEAR(shields, n * 0.6, n * 0.12);
    EXPECT_NEAR(helmets, n * 0.4, n * 0.12);
}

}  // namespace
}  // namespace hl::test
