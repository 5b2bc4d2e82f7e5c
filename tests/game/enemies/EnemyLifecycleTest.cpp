/*
 * Follows a zombie from spawn to death and back: the stuck check, pooling and revival, the boss's
 * kept rolls, the different ways to die, the report to the spawner and plain running. State that
 * changes at once is read right after the call, while delayed effects such as pooling or
 * destruction are bracketed by stepping the time to just before and just after them. The kinds of
 * death differ in what is left: a pooled object, a lasting corpse or a destroyed object.
 */
#include <gtest/gtest.h>

#include "EnemyScene.h"
#include "game/enemies/EnemySpawner.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"

namespace hl::test {
namespace {

class EnemyLifecycleTest : public EnemyScene {
  protected:
    static Color BodyColor(Enemy& e) {
        return e.gameObject()->GetComponentInChildren<MeshRenderer>(true)->material().color;
    }
};

// The limit itself survives: 2.9 covered is a death, exactly 3 is not. A zombie that is not moving
// is exempt even at 0.
struct StuckCase {
    float moved;  // [wu] between two checks
    bool moving;
    bool dies;
};

TEST_F(EnemyLifecycleTest, StuckCheckKillsAMovingZombieThatCoveredLessThanThreeUnits) {
    ASSERT_TRUE(LoadEnemies());
    SetCrowd(10);
    const StuckCase cases[] = {
        {2.9f, true, true}, {3, true, false}, {8, true, false}, {0, false, false}};
    float x = 0;
    for (const StuckCase& c : cases) {
        SCOPED_TRACE("moved " + std::to_string(c.moved) + (c.moving ? " moving" : " waiting"));
        x += 20;
        Enemy& e = SpawnZombie("ZombieNormal", Vector3(x, 0, 0));
        e.SetDefaults(5, 0, false, c.moving);  // speed 0: only the test moves it
        // One jump is enough, because the check compares positions at two moments and does not
        // follow the path between them.
        e.transform()->SetPosition(Vector3(x + c.moved, 0, 0));
        // Brackets the first check, which falls between 3.4 and 3.6 s after the spawn; nothing may
        // die before it.
        StepSeconds(3.4f);
        EXPECT_FALSE(e.isDie);
        StepSeconds(0.2f);
        EXPECT_EQ(e.isDie, c.dies);
        // The next check compares with where this one found it: a survivor that stands
        // still from now on dies at the next check only if it is moving.
        StepSeconds(3.5f);
        EXPECT_EQ(e.isDie, c.moving);
    }
}

TEST_F(EnemyLifecycleTest, DeathPoolsTheZombieAndReuseRevivesIt) {
    ASSERT_TRUE(LoadEnemies());
    SetCrowd(10);
    Enemy& e = SpawnZombie("ZombieBomber");
    e.SetDefaults(3, 7, true, true);
    StepSeconds(0.5f);
    const Vector3 full = e.defaultScale;
    EXPECT_EQ(e.transform()->localScale(), full);
    e.bombObject->SetActive(false);  // as after a blast

    e.Die();
    EXPECT_TRUE(e.isDie);
    EXPECT_FALSE(e.isMoving);
    EXPECT_TRUE(e.enemyRB->isKinematic);
    EXPECT_FALSE(e.GetComponent<Collider>()->enabled());
    EXPECT_FALSE(e.GetComponent<NavMeshAgent>()->enabled());
    EXPECT_EQ(BodyColor(e), e.deathColor);
    EXPECT_EQ(e.enemyAC->lastTrigger, "isDie");
    // A second death must not queue the zombie twice; the pool list is expected to hold exactly
    // one entry below.
    e.Die();  // harmless
    // Brackets the moment of pooling: the corpse is still shown at 0.7 s and gone by 0.9 s.
    StepSeconds(0.7f);
    EXPECT_TRUE(e.gameObject()->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(e.gameObject()->activeSelf());
    auto& list = pool().zombiePool[static_cast<int>(EnemyType::Bomber)];
    ASSERT_EQ(list.size(), 1u);

    GameObject* again = pool().GetZombie(static_cast<int>(EnemyType::Bomber));
    ASSERT_EQ(again, e.gameObject());
    // Activation alone revives it. The checks that follow run without a step or a new SetDefaults,
    // so collider, body, colour, bomb and movement must all be restored within this call.
    again->SetActive(true);
    EXPECT_FALSE(e.isDie);
    EXPECT_FALSE(e.isPooled);
    EXPECT_TRUE(e.isMoving);
    EXPECT_FALSE(e.enemyRB->isKinematic);
    EXPECT_FALSE(e.enemyRB->useGravity);
    EXPECT_TRUE(e.GetComponent<Collider>()->enabled());
    EXPECT_EQ(BodyColor(e), e.lifeColor);
    EXPECT_TRUE(e.bombObject->activeSelf());
    EXPECT_EQ(e.transform()->localScale(), full);
    // Reuse restarts the stuck check from the new place.
    Step();
    EXPECT_TRUE(e.posDebugSystemCor.IsRunning());
}

TEST_F(EnemyLifecycleTest, ReusedBossKeepsItsShieldRollAndBonus) {
    ASSERT_TRUE(LoadEnemies());
    SetCrowd(1000);
    Enemy& boss = SpawnZombie("ZombieBoss");
    boss.isShied = true;  // whatever the roll gave
    boss.shield->SetActive(true);
    // Remembered before the death, so that a reuse that rolled again or added the bonus a second
    // time would show as another level.
    const int level = boss.enemyLevel;
    boss.SetDefaults(1, 0, false, false);
    // Already below the shield's breaking point, so a single bullet breaks it.
    boss.life = 30;
    boss.OnTriggerEnter(*SpawnBullet(0).GetComponent<Collider>());  // breaks the shield
    ASSERT_FALSE(boss.shield->activeSelf());
    boss.Die();
    StepSeconds(1);
    ASSERT_EQ(pool().GetZombie(static_cast<int>(EnemyType::Boss)), boss.gameObject());
    boss.gameObject()->SetActive(true);
    EXPECT_TRUE(boss.shield->activeSelf());
    EXPECT_EQ(boss.enemyAC->lastTrigger, "isShield");
    EXPECT_EQ(boss.enemyLevel, level);
    boss.SetDefaults(2, 7, true, true);
    // The life given is multiplied by the kept level, so the bonus still counts in the boss's
    // second life.
    EXPECT_FLOAT_EQ(boss.life, 2.0f * static_cast<float>(level));
}

TEST_F(EnemyLifecycleTest, NotPoolableZombieStaysAsCorpseAndFinishedOneCannotDie) {
    ASSERT_TRUE(LoadEnemies());
    Enemy& corpse = SpawnZombie("ZombieNormal");
    corpse.isPoolable = false;
    corpse.Die();
    // Well past the moment when a poolable zombie would have been put away.
    StepSeconds(2);
    EXPECT_TRUE(corpse.gameObject()->activeSelf());
    EXPECT_TRUE(pool().zombiePool[0].empty());

    Enemy& frozen = SpawnZombie("ZombieNormal", Vector3(10, 0, 0));
    frozen.SetDefaults(3, 7, false, true);
    // After SetFinish the zombie is out of play: the body turns kinematic, the agent takes the
    // wide radius, and Die has no effect from any caller.
    frozen.SetFinish();
    EXPECT_TRUE(frozen.enemyRB->isKinematic);
    EXPECT_FLOAT_EQ(frozen.GetComponent<NavMeshAgent>()->radius, 0.4f);
    frozen.Die();
    StepSeconds(4);  // the stuck check's Die does nothing either
    EXPECT_FALSE(frozen.isDie);
}

TEST_F(EnemyLifecycleTest, SuicideTruckAndTrapDeaths) {
    // The props stand 300 and more behind the zombies, so the only contacts are those that touch
    // delivers.
    ASSERT_TRUE(LoadEnemies(2, R"({"name": "Road", "tag": "Ground", "position": [0, 0, -300],
      "components": {"BoxCollider": {"isTrigger": true}}},
      {"name": "Fire", "tag": "FireGround", "position": [0, 0, -310],
       "components": {"BoxCollider": {"isTrigger": true}}},
      {"name": "Ball", "tag": "MetallBall", "position": [0, 0, -320],
       "components": {"BoxCollider": {"isTrigger": true}}})"));
    SetCrowd(1000);
    auto touch = [&](Enemy& e, const char* name) {
        e.OnTriggerEnter(*scene.Find(name)->GetComponent<Collider>());
    };

    Enemy& walker = SpawnZombie("ZombieNormal", Vector3(0, 3, 0));
    touch(walker, "Road");  // no jump, no harm
    EXPECT_FALSE(walker.isDie);

    Enemy& jumper = SpawnZombie("ZombieNormal", Vector3(10, 3, 0));
    // Taken while the object exists, since the plain reference to the enemy must not be used once
    // the object is destroyed.
    ObjectRef<GameObject> jumperGo = jumper.gameObject();
    // This flag alone makes the ground deadly; the walker above touched the same road unharmed.
    // Landing also sets the height, from 3 down to 0.15.
    jumper.isSuicide = true;
    touch(jumper, "Road");
    EXPECT_TRUE(jumper.isDie);
    EXPECT_FLOAT_EQ(jumper.transform()->position().y, 0.15f);
    StepSeconds(1.6f);
    EXPECT_FALSE(jumperGo);  // destroyed, never pooled
    EXPECT_TRUE(pool().zombiePool[0].empty());

    Enemy& rider = SpawnZombie("ZombieNormal", Vector3(20, 0, 0));
    rider.TruckDie();
    EXPECT_TRUE(rider.isDie);
    // Longer than the 0.9 s after which an ordinary death has left the scene.
    StepSeconds(1.5f);
    EXPECT_TRUE(rider.gameObject()->activeSelf());  // the corpse rides on

    // Burning ground takes one life whatever the difficulty (2 here).
    Enemy& burnt = SpawnZombie("ZombieNormal", Vector3(30, 0, 0));
    burnt.SetDefaults(4, 0, false, false);
    touch(burnt, "Fire");
    EXPECT_FLOAT_EQ(burnt.life, 3);
    // The ball kills outright, although 3 lives are left.
    touch(burnt, "Ball");
    EXPECT_TRUE(burnt.isDie);
}

TEST_F(EnemyLifecycleTest, DeathIsReportedOnceToTheSpawnerInCharge) {
    ASSERT_TRUE(LoadEnemies(1, R"({"name": "Spawner", "components": {"EnemySpawner": {}}})"));
    EnemySpawner& spawner = *EnemySpawner::instance;
    Enemy& a = SpawnZombie("ZombieNormal");
    Enemy& b = SpawnZombie("ZombieNormal", Vector3(10, 0, 0));
    Enemy& c = SpawnZombie("ZombieNormal", Vector3(20, 0, 0));
    // The list is filled by hand, which makes each removal below the work of a death report.
    for (Enemy* e : {&a, &b, &c}) spawner.enemyList.emplace_back(e->gameObject());

    // Three deaths of one zombie, of two kinds, may remove a single entry: 3 becomes 2, and b
    // moves to the front.
    a.Die();
    a.TruckDie();
    a.Die();
    ASSERT_EQ(spawner.enemyList.size(), 2u);
    EXPECT_EQ(spawner.enemyList[0].get(), b.gameObject());
    b.TruckDie();
    EXPECT_EQ(spawner.enemyList.size(), 1u);
    c.SuicideDie();  // a landing is never reported
    EXPECT_EQ(spawner.enemyList.size(), 1u);
}

TEST_F(EnemyLifecycleTest, RunsAlongItsFacingAtItsSpeed) {
    ASSERT_TRUE(LoadEnemies());
    Enemy& e = SpawnZombie("ZombieNormal");
    // A quarter turn about y points the zombie along +x, so one second at speed 6 should end near
    // x 6 with z unchanged.
    e.transform()->SetEulerAngles(Vector3(0, 90, 0));
    e.SetDefaults(3, 6, false, true);
    StepSeconds(1);
    EXPECT_NEAR(e.transform()->position().x, 6, 0.3f);
    EXPECT_NEAR(e.transform()->position().z, 0, 0.01f);
}

}  // namespace
}  // namespace hl::test
