#include <gtest/gtest.h>

#include <cmath>

#include "EnemyScene.h"
#include "game/combat/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"

namespace hl::test {
namespace {

constexpr const char* kVolumes = R"({"name": "Obstacle", "tag": "EnemyObstacle",
  "position": [0, 0, -300], "components": {"BoxCollider": {"isTrigger": true}}},
  {"name": "FinishLine", "tag": "Finish", "position": [0, 0, -350],
   "components": {"BoxCollider": {"isTrigger": true}}},
  {"name": "Corner", "tag": "Rotater", "position": [0, 0, -500],
   "components": {"BoxCollider": {"isTrigger": true}},
   "children": [{"name": "Direction", "position": [0, 0, 512], "rotation": [0, 90, 0]}]},
  {"name": "Carrier", "position": [0, 0, -600], "children": [
    {"name": "Target", "position": [10, 0, 610]},
    {"name": "Follow", "tag": "Follower", "components": {"BoxCollider": {"isTrigger": true}}}]},
  {"name": "Gather", "tag": "EnemyFinish", "position": [0, 0, -400],
   "components": {"BoxCollider": {"isTrigger": true}}})";

class EnemyMovementTest : public EnemyScene {
  protected:
    void Enter(Enemy& e, const char* volume) {
        e.OnTriggerEnter(*scene.Find(volume)->GetComponent<Collider>());
    }
};

struct ReposCase {
    float forwardZ;  // of the zombie's facing when it touches the obstacle
    bool lateralX;   // the axis it slides back on
};

TEST_F(EnemyMovementTest, ObstacleContactSlidesBackOnTheLateralAxisAfterHalfASecond) {
    ASSERT_TRUE(LoadEnemies(1, kVolumes));
    const ReposCase cases[] = {{1, true}, {0.61f, true}, {0.59f, false}, {0, false}, {-0.9f, true}};
    float x = 0;
    for (const ReposCase& c : cases) {
        SCOPED_TRACE("forward z " + std::to_string(c.forwardZ));
        x += 20;
        const Vector3 start(x, 0, 0);
        Enemy& e = SpawnZombie("ZombieNormal", start);
        // Yaw whose forward has this z component.
        const float yaw = std::acos(c.forwardZ) * 180.0f / 3.14159265f;
        e.transform()->SetEulerAngles(Vector3(0, yaw, 0));
        Enter(e, "Obstacle");
        const Vector3 pushed = start + Vector3(1, 0, 1);
        e.transform()->SetPosition(pushed);
        StepSeconds(0.45f);
        EXPECT_EQ(e.transform()->position(), pushed);  // nothing in the first half second
        StepSeconds(1.2f);
        const Vector3 p = e.transform()->position();
        EXPECT_NEAR(p.x, c.lateralX ? start.x : pushed.x, 1e-3f);
        EXPECT_NEAR(p.z, c.lateralX ? pushed.z : start.z, 1e-3f);
    }
}

TEST_F(EnemyMovementTest, CornerTurnsItAndAFollowerVolumeSetsItChasing) {
    ASSERT_TRUE(LoadEnemies(1, kVolumes));
    // The corner's direction marker is 12 units away: a 2 s linear turn to yaw 90.
    Enemy& turner = SpawnZombie("ZombieNormal");
    Enter(turner, "Corner");
    StepSeconds(1);
    EXPECT_NEAR(turner.transform()->eulerAngles().y, 45, 1.5f);
    StepSeconds(1.1f);
    EXPECT_NEAR(turner.transform()->eulerAngles().y, 90, 0.5f);

    // Released by a group: runs along its facing, not at what it was given.
    Enemy& chaser = SpawnZombie("ZombieNormal", Vector3(0, 0, 0));
    chaser.SetDefaults(3, 5, false, false);
    chaser.SetChaseTarget(&scene.Find("Carrier")->transform());
    EXPECT_TRUE(chaser.isMoving);
    EXPECT_FALSE(chaser.isPlayerChasing);
    EXPECT_FALSE(chaser.chaseTarget);
    EXPECT_EQ(chaser.enemyAC->lastTrigger, "isRun");
    Enter(chaser, "Follow");
    ASSERT_TRUE(chaser.isPlayerChasing);
    EXPECT_EQ(chaser.chaseTarget.get(), &scene.Find("Carrier/Target")->transform());
    StepSeconds(1);
    const Vector3 p = chaser.transform()->position();
    EXPECT_NEAR(glm::length(p), 5, 0.3f);
    EXPECT_NEAR(p.x, p.z, 0.1f);  // straight at the target at (10, 0, 10)
    EXPECT_NEAR(chaser.transform()->eulerAngles().y, 45, 1);
}

TEST_F(EnemyMovementTest, HuntAtTheFinishWalksToTheNearestMemberAtSevenUnitsASecond) {
    ASSERT_TRUE(LoadEnemies(1, kVolumes));
    CharacterParent& crowd = *CharacterParent::instance;
    auto member = [&](const Vector3& at) {
        GameObject* go =
            scene.Instantiate(*templates.Find("Character0"), at, Quaternion(1, 0, 0, 0));
        crowd.charList.emplace_back(go->GetComponent<CharacterController>());
        crowd.characterCount += 1;
        return go;
    };
    member(Vector3(15, 0, 100));
    GameObject* nearest = member(Vector3(0, 0, 114));
    Enemy& e = SpawnZombie("ZombieNormal", Vector3(0, 0, 100));
    e.SetDefaults(3, 7, false, true);
    e.isPlayerChasing = true;
    // The finish line stops its own running (no enemy finish point here), then it gathers.
    Enter(e, "FinishLine");
    EXPECT_FALSE(e.isMoving);
    Enter(e, "Gather");
    EXPECT_TRUE(e.isFinishArrived);
    EXPECT_FALSE(e.isPlayerChasing);
    // The member moves away; the leg aims where it stood.
    nearest->transform().SetPosition(Vector3(0, 0, 200));
    StepSeconds(1);
    EXPECT_NEAR(e.transform()->position().z, 107, 0.2f);
    StepSeconds(1);
    EXPECT_NEAR(e.transform()->position().z, 114, 0.01f);
    EXPECT_NEAR(e.transform()->eulerAngles().y, 0, 0.5f);
    // The next leg turns to the member now nearest.
    StepSeconds(0.5f);
    EXPECT_GT(e.transform()->position().x, 1);
}

TEST_F(EnemyMovementTest, AtTheFinishItWaitsForTheCrowdToStopThereBeforeItHunts) {
    ASSERT_TRUE(LoadEnemies(1, kVolumes));
    CharacterParent& crowd = *CharacterParent::instance;
    GameObject* go =
        scene.Instantiate(*templates.Find("Character0"), Vector3(0, 0, 40), Quaternion(1, 0, 0, 0));
    crowd.charList.emplace_back(go->GetComponent<CharacterController>());
    crowd.characterCount = 1;
    crowd.isMoving = true;  // still on the track, far behind
    Enemy& e = SpawnZombie("ZombieNormal", Vector3(0, 0, 100));
    Enemy& shot = SpawnZombie("ZombieNormal", Vector3(4, 0, 100));
    for (Enemy* z : {&e, &shot}) {
        z->SetDefaults(3, 7, false, true);
        Enter(*z, "FinishLine");
        Enter(*z, "Gather");
        EXPECT_TRUE(z->isFinishArrived);
    }
    EXPECT_EQ(e.enemyAC->lastTrigger, "isIdle");
    StepSeconds(3);
    EXPECT_EQ(e.transform()->position(), Vector3(0, 0, 100));
    shot.Die();

    // The crowd reaches the finish and stops: within a look, the hunt starts towards it.
    crowd.isMoving = false;
    StepSeconds(0.3f);
    EXPECT_EQ(e.enemyAC->lastTrigger, "isRun");
    StepSeconds(1);
    EXPECT_LT(e.transform()->position().z, 95);
    EXPECT_EQ(shot.transform()->position(), Vector3(4, 0, 100));  // a corpse stays put
}

}  // namespace
}  // namespace hl::test
