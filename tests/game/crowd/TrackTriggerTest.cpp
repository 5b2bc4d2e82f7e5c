/*
 * Checks what follows when the crowd or an idle character meets a tagged collider. The tests hand
 * colliders straight to OnTriggerEnter, so nothing has to travel to them, and read the outcome at
 * once or after some steps. One fixture puts a gate group, a gun and a finish line ahead of the
 * crowd, with the first gate named by the test; the other loads a corner, a hazard and an idle
 * character. Touching the finish detaches the crowd from PathFollower, which changes the paths of
 * later lookups.
 */
#include <gtest/gtest.h>

#include <string>

#include "CrowdScene.h"
#include "game/combat/CharacterController.h"
#include "game/combat/PoolController.h"
#include "game/crowd/CameraMovement.h"
#include "game/crowd/CharacterParent.h"
#include "game/crowd/CollectableCharacter.h"
#include "game/crowd/DoorSystem.h"
#include "game/enemies/EnemySpawner.h"
#include "game/flow/LevelController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/TextMesh.h"

namespace hl::test {
namespace {

// A gate group of two gates in front of the crowd, a level with three finish points and the
// member pool.
std::string TrackObjects(const std::string& gateName) {
    // A bare list of objects without outer brackets, because LoadCrowd puts a comma before it and
    // splices it into the scene's own list.
    std::string json = R"({"name": "Pool", "components": {"PoolController": {}}},
  {"name": "Blood", "active": false},
  {"name": "Level", "components": {"LevelController": {
     "finishTs": ["Level/P0", "Level/P1", "Level/P2"]}},
   "children": [{"name": "P0", "position": [-2, 0, 20]}, {"name": "P1", "position": [0, 0, 20]},
                {"name": "P2", "position": [2, 0, 20]}]},
  {"name": "Gates", "position": [0, 0, 10],
   "components": {"DoorSystem": {"doors": ["Gates/%GATE%", "Gates/Multiply_9"]}},
   "children": [
     {"name": "%GATE%", "tag": "Door", "position": [-2, 0, 0],
      "components": {"BoxCollider": {"isTrigger": true}}},
     {"name": "Multiply_9", "tag": "Door", "position": [2, 0, 0],
      "components": {"BoxCollider": {"isTrigger": true}}}]},
  {"name": "Gun_1", "tag": "Gun", "position": [0, 0, 30],
   "components": {"BoxCollider": {"isTrigger": true}}},
  {"name": "Finish", "tag": "Finish", "position": [0, 0, 40],
   "components": {"BoxCollider": {"isTrigger": true}}})";
    // The placeholder stands both in the group's door list and as the child's name. The two must
    // stay equal, or the group would refer to a gate that does not exist.
    for (size_t at; (at = json.find("%GATE%")) != std::string::npos;) json.replace(at, 6, gateName);
    return json;
}

class TrackTriggerTest : public CrowdScene {
  protected:
    // Clearing first lets one test load several tracks in a loop. It also ends the life of the old
    // gate, so the pointer is taken anew on each load.
    void LoadTrack(int members, const std::string& gateName = "Multiply_2", int bossLevel = 1) {
        scene.Clear();
        LoadCrowd(members, bossLevel, "", TrackObjects(gateName));
        // The scene's first gate is named after the case; find it by the group's first child.
        gate = Get("Gates").transform().GetChild(0)->gameObject();
    }
    // The crowd is looked up before the callback runs, so this works for the finish too, which
    // moves the crowd out from under PathFollower.
    void Touch(GameObject& o) { crowd().OnTriggerEnter(*o.GetComponent<Collider>()); }
    std::string label() {
        return Comp<TextMesh>("PathFollower/CharacterParent/CountCanvas/Count").text;
    }
    // Counts root objects by name, the inactive source included, so 1 means that no copy of the
    // effect was made.
    int BloodCount() {
        int n = 0;
        for (GameObject* o : scene.roots()) n += o->name == "Blood";
        return n;
    }
    GameObject* gate = nullptr;
};

TEST_F(TrackTriggerTest, GatesChangeTheCrowdByTheirNames) {
    struct Case {
        int before;
        const char* name;
        int after;
    };
    // The number is read after the first underscore, so a suffix such as "_left" does no harm.
    // Division rounds down: 10 / 3 gives 3 and 4 / 5 gives 0. Dividing by zero, an unknown word,
    // or a missing or unreadable number leaves the crowd as it was.
    const Case cases[] = {
        {7, "Multiply_3", 21}, {6, "Multiply_1", 6}, {3, "Multiply_2_left", 6},
        {5, "Add_5", 10},      {5, "Add_0", 5},      {10, "Divide_3", 3},
        {10, "Divide_2", 5},   {9, "Divide_3", 3},   {7, "Divide_7", 1},
        {3, "Divide_2", 1},    {4, "Divide_5", 0},   {4, "Multiply_0", 0},
        {5, "Divide_0", 5},    {5, "Bridge_3", 5},   {5, "Add_x", 5},
        {5, "Add", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(c.before));
        LoadTrack(c.before, c.name);
        ASSERT_EQ(crowd().characterCount, c.before);
        // The crowd has to be moving beforehand, or the check of isMoving below could not tell a
        // crowd that goes on from one that was never started.
        crowd().StartMovement();
        Touch(*gate);
        Step();
        EXPECT_EQ(crowd().characterCount, c.after);
        EXPECT_EQ(crowd().charList.size(), static_cast<size_t>(c.after));
        EXPECT_EQ(label(), std::to_string(c.after));
        // A gate that leaves nobody loses the level and stops the crowd.
        EXPECT_EQ(LevelController::instance->isFail, c.after == 0);
        EXPECT_EQ(crowd().isMoving, c.after != 0);
    }
}

TEST_F(TrackTriggerTest, APassedGateSwitchesItsGroupOffAndSinksIt) {
    LoadTrack(4, "Multiply_2");
    GameObject& other = Get("Gates/Multiply_9");
    Touch(*gate);
    Touch(*gate);  // contacts in the same step, after the group is off, count nothing
    // If these contacts counted, the crowd would not end at 4 * 2 = 8: a second doubling alone
    // would give 16.
    Touch(other);
    EXPECT_FALSE(gate->GetComponent<Collider>()->enabled());
    EXPECT_FALSE(other.GetComponent<Collider>()->enabled());
    Step(60);
    // Half of the way down to -5 after 60 steps; by 130 steps the group has arrived and rests
    // there.
    EXPECT_NEAR(Get("Gates").transform().position().y, -2.5f, 0.1f);
    Step(70);
    EXPECT_NEAR(Get("Gates").transform().position().y, -5, 1e-3f);
    EXPECT_EQ(crowd().characterCount, 8);
}

TEST_F(TrackTriggerTest, ShrinkingGatesSendTheLatestOrdinaryMembersAwayBossesLast) {
    LoadTrack(3, "Divide_2", 8);  // three members, then three bosses
    ASSERT_EQ(crowd().characterCount, 6);
    ASSERT_EQ(crowd().bossCharList.size(), 3u);
    // Each member gets an effect source, so a member that bled on leaving would show up as a
    // second "Blood" root.
    for (auto& m : crowd().charList) m->bloodParticle = &Get("Blood");
    // The pointer stays valid after the gate because members sent away are switched off and kept
    // in the pool, not destroyed.
    CharacterController* first = crowd().charList[0].get();
    Touch(*gate);
    Step();
    // 6 / 2 = 3: the three ordinary members go, the bosses stay, and nobody replaces them.
    ASSERT_EQ(crowd().characterCount, 3);
    for (auto& m : crowd().charList) EXPECT_TRUE(m->isBoss);
    EXPECT_EQ(crowd().bossCharList.size(), 3u);
    EXPECT_EQ(PoolController::instance->characterPool.size(), 3u);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(BloodCount(), 1);  // the effect's source alone
    for (auto& m : PoolController::instance->characterPool)
        EXPECT_EQ(m->GetComponent<CharacterController>()->bloodParticle.get(), &Get("Blood"));

    // A second gate takes bosses from the latest, with no members in their place.
    CharacterController* firstBoss = crowd().charList[0].get();
    // With true the first argument is a factor: 3 * 1/3 leaves one boss, the earliest.
    crowd().MultiplierDoor(1.0f / 3.0f, true, nullptr);
    Step(3);
    ASSERT_EQ(crowd().characterCount, 1);
    EXPECT_EQ(crowd().charList[0].get(), firstBoss);
    EXPECT_EQ(crowd().bossCharList.size(), 1u);
    EXPECT_EQ(label(), "1");
}

TEST_F(TrackTriggerTest, AGunPickupSwitchesEveryMembersGunAndGoes) {
    LoadTrack(4);
    crowd().StartMovement();
    Touch(Get("Gun_1"));
    Step();
    EXPECT_EQ(scene.Find("Gun_1"), nullptr);
    EXPECT_EQ(crowd().activeGunIndex, 1);
    for (auto& m : crowd().charList) EXPECT_EQ(m->activeGunIndex, 1);
    // Members who join afterwards carry it too.
    crowd().MultiplierDoor(2, false, nullptr);
    Step();
    // With false the first argument is added instead of multiplied: 4 + 2 = 6.
    ASSERT_EQ(crowd().characterCount, 6);
    for (auto& m : crowd().charList) EXPECT_EQ(m->activeGunIndex, 1);
}

TEST_F(TrackTriggerTest, TheFinishStopsTheCrowdAndSendsMembersToThePointsInTurn) {
    LoadTrack(7);
    // The reference is taken before the finish, as crowd() searches under PathFollower and would
    // no longer find the detached crowd.
    CharacterParent& c = crowd();
    c.StartMovement();
    Touch(Get("Finish"));
    EXPECT_FALSE(c.isMoving);
    EXPECT_TRUE(c.parentRB->isKinematic);
    EXPECT_EQ(c.transform()->parent(), nullptr);
    EXPECT_FALSE(Get("CharacterParent/CountCanvas").activeSelf());
    EXPECT_FALSE(Get("PathFollower").activeSelf());
    // PathFollower is off by now, so the crowd can be active in the hierarchy only because it was
    // detached from it.
    EXPECT_TRUE(c.gameObject()->activeInHierarchy());
    const char* points[] = {"Level/P0", "Level/P1", "Level/P2"};
    ASSERT_EQ(c.charList.size(), 7u);
    for (size_t i = 0; i < c.charList.size(); ++i) {
        CharacterController& m = *c.charList[i];
        EXPECT_TRUE(m.isFinishSystem);
        ASSERT_FALSE(m.finishPath.empty());
        // The points are dealt out in turn by list index: members 0, 3 and 6 go to P0, 1 and 4 to
        // P1, 2 and 5 to P2.
        EXPECT_EQ(m.finishPath.back(), Get(points[i % 3]).transform().position()) << i;
    }
}

TEST_F(TrackTriggerTest, TheFinishLetsASqueezedCrowdGoForGood) {
    // The stored level gives 20 members and LoadCrowd spawns the other 4. The remote flag turns on
    // the squeezing that this test needs.
    LoadCrowd(24, 1, R"("isScalingSystem": true)", TrackObjects("Add_1"));
    CharacterParent& c = crowd();
    c.StartMovement();
    // A member out to the side, so that moving the crowd towards the right edge at 5 has someone
    // to squeeze.
    c.charList[5]->transform()->SetLocalPosition(Vector3(2, 0, 0));
    crowdT().SetLocalPosition(Vector3(2.5f, 0, 0));  // the squeeze starts here
    Step();
    crowdT().SetLocalPosition(Vector3(3.25f, 0, 0));
    Step();
    ASSERT_TRUE(c.isScalingActive);
    // Without this check the test could pass on a collector that had never been narrowed.
    ASSERT_LT(Get("PathFollower/CharacterParent/Collector").transform().localScale().x, 1);
    Touch(Get("Finish"));
    // Looked up by its new path, since the crowd is now a root object.
    Transform& collector = Get("CharacterParent/Collector").transform();
    EXPECT_EQ(collector.localScale(), Vector3(1));
    Step(5);  // a member still stands beyond the squeeze distance
    EXPECT_EQ(collector.localScale(), Vector3(1));
    for (auto& m : c.charList) EXPECT_EQ(m->transform()->localScale(), Vector3(1));
}

}  // namespace
}  // namespace hl::test

namespace hl::test {
namespace {

// Each trigger far from the others and from the crowd: contacts come only from the test.
constexpr const char* kSideObjects = R"({"name": "Main Camera", "tag": "MainCamera",
   "components": {"Camera": {}, "CameraMovement": {}}},
  {"name": "Level", "components": {"LevelController": {
     "enemySpawners": ["Level/Spawner0", "Level/Spawner1"]}},
   "children": [{"name": "Spawner0"}, {"name": "Spawner1", "active": false}]},
  {"name": "Corner", "tag": "Rotater", "position": [50, 0, 0],
   "components": {"BoxCollider": {"isTrigger": true}}},
  {"name": "Ball", "position": [60, 0, 0], "children": [
     {"name": "Hazard", "active": false},
     {"name": "Trigger", "tag": "MetalBallTrigger",
      "components": {"BoxCollider": {"isTrigger": true}}}]},
  {"name": "Zombie", "active": false},
  {"name": "Spawner", "components": {"EnemySpawner": {}}},
  {"name": "Idle", "position": [1, 0, 6],
   "components": {"BoxCollider": {"isTrigger": true},
                  "CollectableCharacter": {"enemyPrefab": "Zombie"}}},
  {"name": "Runner", "tag": "Player", "position": [70, 0, 0],
   "components": {"BoxCollider": {"isTrigger": true}}},
  {"name": "Walker", "tag": "Enemy", "position": [80, 0, 0],
   "components": {"BoxCollider": {"isTrigger": true}}},
  {"name": "Finish", "tag": "Finish", "position": [100, 0, 0],
   "components": {"BoxCollider": {"isTrigger": true}}},
  {"name": "Stone", "tag": "Obstacle", "position": [90, 0, 0],
   "components": {"BoxCollider": {"isTrigger": true}}})";

class SideTriggerTest : public CrowdScene {
  protected:
    void SetUp() override {
        CrowdScene::SetUp();
        LoadCrowd(3, 1, "", kSideObjects);
    }
    Collider& ColliderOf(const char* path) { return *Get(path).GetComponent<Collider>(); }
    // Here the idle character's own callback runs, and the argument is the collider of whoever
    // touched it.
    void Collect(const char* by) {
        Comp<CollectableCharacter>("Idle").OnTriggerEnter(ColliderOf(by));
    }
};

TEST_F(SideTriggerTest, ACornerHandsOverToTheNextSpawnerAndPullsTheCameraOut) {
    crowd().OnTriggerEnter(ColliderOf("Corner"));
    EXPECT_EQ(LevelController::instance->enemySpawnerCount, 1);
    // Spawner0 starts on and Spawner1 starts off, so both checks show a real change.
    EXPECT_FALSE(Get("Level/Spawner0").activeSelf());
    EXPECT_TRUE(Get("Level/Spawner1").activeSelf());
    // The camera eases to its new distances over many frames, hence the long run and the
    // tolerance.
    Step(100);
    EXPECT_NEAR(Comp<CameraMovement>("Main Camera").forwardDistance, 15, 0.01f);
    EXPECT_NEAR(Comp<CameraMovement>("Main Camera").upwardDistance, 18, 0.01f);
}

TEST_F(SideTriggerTest, AHazardTriggerShowsTheFirstChildOfItsParent) {
    // The collider belongs to Trigger, but what gets shown is Hazard, child 0 of their common
    // parent.
    crowd().OnTriggerEnter(ColliderOf("Ball/Trigger"));
    EXPECT_TRUE(Get("Ball/Hazard").activeSelf());
}

TEST_F(SideTriggerTest, AnIdleCharacterJoinsTheCrowdWhenAMemberTouchesIt) {
    Collect("Stone");  // neither a member nor a zombie: it stays
    Collect("Runner");
    Step();
    EXPECT_EQ(scene.Find("Idle"), nullptr);
    // Exactly one joins: 3 + 1 = 4. Had the stone counted as a member too, there would be more.
    EXPECT_EQ(crowd().characterCount, 4);
    EXPECT_EQ(crowd().charList.size(), 4u);
}

TEST_F(SideTriggerTest, AZombieReachingAnIdleCharacterFirstTurnsItIntoAZombie) {
    Collect("Walker");
    Step();
    EXPECT_EQ(scene.Find("Idle"), nullptr);
    EXPECT_EQ(crowd().characterCount, 3);
    GameObject* made = nullptr;
    // The new zombie has the same name as its template, so the two are told apart by address.
    for (GameObject* o : scene.roots())
        if (o->name == "Zombie" && o != &Get("Zombie")) made = o;
    ASSERT_NE(made, nullptr);
    // It appears just where the idle character stood.
    EXPECT_EQ(made->transform().position(), Vector3(1, 0, 6));

    // The spawner in charge counts it: after the finish the level is won only once it dies.
    EnemySpawner& spawner = Comp<EnemySpawner>("Spawner");
    ASSERT_EQ(spawner.enemyList.size(), 1u);
    EXPECT_EQ(spawner.enemyList[0].get(), made);
    GameObject& other = Get("Walker");
    // Walker is listed by hand to make two enemies: removing it leaves one and no win, and
    // removing the new zombie empties the list and wins the level.
    spawner.enemyList.emplace_back(&other);
    crowd().OnTriggerEnter(ColliderOf("Finish"));
    spawner.RemoveEnemy(&other);
    EXPECT_FALSE(LevelController::instance->isSuccess);
    spawner.RemoveEnemy(made);
    EXPECT_TRUE(LevelController::instance->isSuccess);
}

}  // namespace
}  // namespace hl::test
