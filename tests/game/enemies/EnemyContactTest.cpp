/*
 * Checks what a zombie's touch does to crowd members and to other zombies, for the bomber and the
 * ninja, before and after the zombie has met the EnemyFinish volume. Contacts are delivered by
 * calling the zombie's OnTriggerEnter with the other object's collider, which lets a test choose
 * their order and moment. Entering the finish volume first sets isFinishArrived, and from then on
 * both kinds fall back to a plain one-for-one kill.
 */
#include <gtest/gtest.h>

#include "EnemyScene.h"
#include "game/combat/CharacterController.h"
#include "platform/physics/Collider.h"

namespace hl::test {
namespace {

// A gathering volume at the end of the track, far from the fight.
constexpr const char* kEnemyFinish = R"({"name": "EnemyFinishVolume", "tag": "EnemyFinish",
  "position": [0, 0, 500], "components": {"BoxCollider": {"isTrigger": true}}})";

class EnemyContactTest : public EnemyScene {
  protected:
    CharacterController& Member(const Vector3& at) {
        GameObject* go =
            scene.Instantiate(*templates.Find("Character0"), at, Quaternion(1, 0, 0, 0));
        return *go->GetComponent<CharacterController>();
    }
    // Takes any component of the other object and looks up the collider beside it, which must
    // exist because the result is dereferenced at once.
    static void Touch(Enemy& e, Component& other) {
        e.OnTriggerEnter(*other.gameObject()->GetComponent<Collider>());
    }
    // Works only in a scene loaded with kEnemyFinish, as the volume is found by name.
    void ReachFinish(Enemy& e) {
        e.OnTriggerEnter(*scene.Find("EnemyFinishVolume")->GetComponent<Collider>());
    }
};

TEST_F(EnemyContactTest, BomberBlastOnTheTrackOrPlainContactAfterTheFinish) {
    ASSERT_TRUE(LoadEnemies(1, kEnemyFinish));
    float x = 0;
    for (bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "after EnemyFinish" : "on the track");
        // The rounds play out at x 30 and x 60, too far apart for the first blast to reach the
        // second group.
        x += 30;
        Enemy& bomber = SpawnZombie("ZombieBomber", Vector3(x, 0, 0));
        CharacterController& touched = Member(Vector3(x + 0.8f, 0, 0));
        // The distances bracket the blast: 1.5 away must die, 4 away must live, for members and
        // zombies alike.
        CharacterController& near = Member(Vector3(x - 1.5f, 0, 0));
        CharacterController& far = Member(Vector3(x + 4, 0, 0));
        Enemy& nearZombie = SpawnZombie("ZombieNormal", Vector3(x, 0, 1.5f));
        Enemy& farZombie = SpawnZombie("ZombieNormal", Vector3(x, 0, 4));
        if (finished) ReachFinish(bomber);
        EXPECT_EQ(bomber.isFinishArrived, finished);

        // Counted after the spawning is done, so that growth can come only from the touch.
        const size_t before = scene.objectCount();
        Touch(bomber, touched);
        EXPECT_TRUE(touched.isDie);
        EXPECT_TRUE(bomber.isDie);
        EXPECT_EQ(near.isDie, !finished);
        EXPECT_EQ(nearZombie.isDie, !finished);
        EXPECT_FALSE(far.isDie);
        EXPECT_FALSE(farZombie.isDie);
        EXPECT_EQ(bomber.bombObject->activeSelf(), finished);
        if (!finished) {
            EXPECT_GT(scene.objectCount(), before);  // the explosion effect
        }
    }
}

TEST_F(EnemyContactTest, NinjaDashKillsWhatItTouchesThenTheNinjaDies) {
    ASSERT_TRUE(LoadEnemies(1, kEnemyFinish));
    Enemy& ninja = SpawnZombie("ZombieNinja");
    ninja.SetDefaults(3, 7, false, true);
    // Out of its reach: only the contacts the test delivers count.
    CharacterController& first = Member(Vector3(5, 0, 0));
    CharacterController& second = Member(Vector3(-5, 0, 0));
    CharacterController& third = Member(Vector3(0, 0, -5));

    Touch(ninja, first);  // starts the dash, kills nobody
    EXPECT_FALSE(first.isDie);
    EXPECT_TRUE(ninja.isDashActive);
    EXPECT_FALSE(ninja.isMoving);
    // The dash timeline: the touch at 0.5 s falls in the wind-up, the one at 0.9 s in the dash,
    // and by 1.2 s the ninja is dead.
    StepSeconds(0.5f);
    Touch(ninja, second);  // during the wind-up
    EXPECT_TRUE(second.isDie);
    StepSeconds(0.4f);
    Touch(ninja, third);  // during the dash itself
    EXPECT_TRUE(third.isDie);
    EXPECT_FALSE(ninja.isDie);
    StepSeconds(0.3f);
    EXPECT_TRUE(ninja.isDie);
    EXPECT_FALSE(ninja.isDashActive);
    // The member that set off the dash outlives it, since its single contact was spent on the
    // start.
    EXPECT_FALSE(first.isDie);

    // After the finish volume a ninja kills by touch like any zombie and dies with it.
    Enemy& late = SpawnZombie("ZombieNinja", Vector3(20, 0, 0));
    CharacterController& victim = Member(Vector3(25, 0, 0));
    ReachFinish(late);
    Touch(late, victim);
    EXPECT_TRUE(victim.isDie);
    EXPECT_TRUE(late.isDie);
    EXPECT_FALSE(late.isDashActive);
}

}  // namespace
}  // namespace hl::test
