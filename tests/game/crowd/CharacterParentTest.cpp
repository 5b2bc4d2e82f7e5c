/*
 * Checks the crowd: how drags move it within its limits, how members and bosses join and leave,
 * and how a large crowd is squeezed against the side of the track. Movement tests load no members
 * and call the drag handler directly. Roster tests start spawns, step a frame and compare the
 * count, the lists and the label. Squeeze tests place the crowd by hand and read the collector's
 * scale and the agents' radius.
 */
#include <gtest/gtest.h>

#include "CrowdScene.h"
#include "game/crowd/CharacterParent.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/TextMesh.h"

namespace hl::test {
namespace {

class CrowdMovementTest : public CrowdScene {
  protected:
    void SetUp() override {
        CrowdScene::SetUp();
        // Boss upgrade 1 brings no boss either, so the count is 0.
        LoadCrowd(0, 1);  // no members: movement alone
    }
    // Sends drag events with no frame between them; dx and dy are fractions of the screen.
    void Drag(float dx, float dy, int times = 1) {
        for (int i = 0; i < times; ++i) crowd().SetHorizontalMovement(dx, dy);
    }
    void SetVertical(bool on) {
        Comp<RemoteConfigManager>("RemoteConfigManager").verticalMovement = on;
    }
};

TEST_F(CrowdMovementTest, DragsBeforeTheRunAndAfterTheFinishLeaveTheCrowdAlone) {
    SetVertical(true);
    Drag(0.1f, 0.1f);
    EXPECT_EQ(crowdT().localPosition(), Vector3(0)) << "before the run";

    crowd().StartMovement();
    Drag(0.01f, 0);
    EXPECT_NEAR(crowdT().localPosition().x, 0.25f, 1e-4) << "0.01 screen x 1500 x 1/60 s";

    // Clearing the flag is what the finish amounts to for the drag handler.
    crowd().isMoving = false;  // the finish
    Drag(0.1f, 0.1f);
    EXPECT_NEAR(crowdT().localPosition().x, 0.25f, 1e-4);
    EXPECT_EQ(crowdT().localPosition().z, 0);
}

TEST_F(CrowdMovementTest, TheRightLimitNarrowsWithTheCrowdAndPullsItBackIn) {
    crowd().StartMovement();
    // One event of a full screen is 1 x 1500 / 60 = 25 units, far past the limit of 4.5, so the
    // result is the limit itself.
    Drag(1, 0, 3);
    EXPECT_FLOAT_EQ(crowdT().localPosition().x, 5 * 0.9f) << "edge rate 0.9 after the spawn";
    Drag(-1, 0, 3);
    EXPECT_FLOAT_EQ(crowdT().localPosition().x, -5 * 0.9f);

    Drag(1, 0, 3);
    // The count is set directly to avoid spawning 91 members. Recomputing changes only the edge
    // rate, to 0.2; the position is limited again on the next drag event, even one of zero length.
    crowd().characterCount = 91;
    crowd().ReCalculateEdges();
    EXPECT_FLOAT_EQ(crowdT().localPosition().x, 4.5f) << "nothing moves until the next event";
    Drag(0, 0);  // the finger lifted
    EXPECT_FLOAT_EQ(crowdT().localPosition().x, 5 * 0.2f);
    EXPECT_EQ(crowdT().localPosition().y, 0);
}

TEST_F(CrowdMovementTest, VerticalDragsMoveTheCrowdOnlyWithTheOptionAndWithinItsBand) {
    crowd().StartMovement();
    Drag(0, 0.5f);
    EXPECT_EQ(crowdT().localPosition().z, 0) << "option off";

    SetVertical(true);
    Drag(0, 0.01f);
    EXPECT_NEAR(crowdT().localPosition().z, 0.01f * 1750 / 60, 1e-4);
    // A full-screen drag is about 29 units, so the band from -5 to 15 decides both results.
    Drag(0, 1, 5);
    EXPECT_EQ(crowdT().localPosition().z, 15);
    Drag(0, -1, 5);
    EXPECT_EQ(crowdT().localPosition().z, -5);
}

TEST_F(CrowdMovementTest, EdgeRatesFollowTheCrowdsSize) {
    struct Case {
        int count;
        bool scaling;
        float rate;
    };
    // With scaling the rate is 0.9 - count / 300, so 60 members give 0.7, and it stops falling at
    // 0.5. Without it 13 members give 0.8 and 91 give 0.2, where it stays.
    const Case cases[] = {
        {0, false, 0.9f},  {13, false, 0.8f},
        {91, false, 0.2f}, {400, false, 0.2f},
        {0, true, 0.9f},   {13, true, 0.9f - 13 / 300.0f},
        {60, true, 0.7f},  {91, true, 0.9f - 91 / 300.0f},
        {120, true, 0.5f}, {400, true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << (c.scaling ? " scaling" : ""));
        crowd().characterCount = c.count;
        crowd().isScalingSystemRemoteEnabled = c.scaling;
        crowd().ReCalculateEdges();
        EXPECT_NEAR(crowd().edgeRate, c.rate, 1e-5);
    }
}

TEST_F(CrowdMovementTest, SqueezeFactorRunsFromTheStartToFourUnitsOut) {
    EXPECT_FLOAT_EQ(CharacterParent::SqueezeFactor(1, 1), 0);
    EXPECT_FLOAT_EQ(CharacterParent::SqueezeFactor(2.5f, 1), 0.5f);
    EXPECT_FLOAT_EQ(CharacterParent::SqueezeFactor(-2.5f, -1), 0.5f) << "either side";
    EXPECT_FLOAT_EQ(CharacterParent::SqueezeFactor(9, 1), 1) << "limited";
    EXPECT_FLOAT_EQ(CharacterParent::SqueezeFactor(4, 4), 1) << "started at four units";
    EXPECT_FLOAT_EQ(CharacterParent::SqueezeFactor(-4, 4), 1);
}

class CrowdRosterTest : public CrowdScene {
  protected:
    TextMesh& label() { return Comp<TextMesh>("PathFollower/CharacterParent/CountCanvas/Count"); }
    // The height is 3 + count / 20, plus 1 while there is a boss.
    float labelHeight() {
        return Get("PathFollower/CharacterParent/CountCanvas").transform().localPosition().y;
    }
};

TEST_F(CrowdRosterTest, StartingMembersArriveOneFrameLaterUnderTheCollector) {
    LoadCrowd(7, 1);
    EXPECT_EQ(crowd().characterCount, 7);
    ASSERT_EQ(crowd().charList.size(), 7u);
    for (auto& m : crowd().charList) {
        ASSERT_TRUE(m);
        EXPECT_EQ(m->transform()->parent(),
                  &Get("PathFollower/CharacterParent/Collector").transform());
        // Members start within 0.05 of the collector's centre; the extra 0.0001 is for rounding.
        EXPECT_LE(glm::length(m->transform()->localPosition()), 0.0501f);
    }
    EXPECT_EQ(label().text, "7");
    EXPECT_FLOAT_EQ(labelHeight(), 3 + 7 / 20.0f);
}

TEST_F(CrowdRosterTest, SpawnsWaitOneFrame) {
    LoadCrowd(0, 1);
    crowd().CharacterSpawn(4, true);
    EXPECT_EQ(crowd().characterCount, 0);
    Step();
    EXPECT_EQ(crowd().characterCount, 4);
    EXPECT_EQ(label().text, "4");
}

TEST_F(CrowdRosterTest, ASpawnOfNoMembersStillRefreshesTheLabel) {
    LoadCrowd(0, 1);
    EXPECT_EQ(crowd().characterCount, 0);
    EXPECT_EQ(label().text, "0");
    EXPECT_FLOAT_EQ(labelHeight(), 3);
    EXPECT_FLOAT_EQ(crowd().edgeRate, 0.9f) << "edges recomputed";

    // A wrong text shows that a spawn of nobody still rewrites the label, which the unchanged
    // count alone could not show.
    label().text = "stale";
    crowd().CharacterSpawn(0, false);
    Step();
    EXPECT_EQ(label().text, "0");
    Transform& l = *label().transform();
    Step(3);
    EXPECT_NE(l.localScale(), Vector3(1)) << "punched";
    Step(20);
    // Compared exactly: the punch must end at scale 1, or small errors would be left on the label.
    EXPECT_EQ(l.localScale(), Vector3(1));
}

TEST_F(CrowdRosterTest, BossesAndTheirArmourFollowTheBossUpgrade) {
    struct Case {
        int level;
        std::vector<int> stages;  // in order of joining
    };
    // Levels 2 to 4 raise one boss through stages 0 to 2, and level 5 adds a second at 0. Level 20
    // has seven at stage 2, where the same steps would leave the seventh at 0.
    const Case cases[] = {
        {1, {}}, {2, {0}}, {4, {2}}, {5, {2, 0}}, {20, {2, 2, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        scene.Clear();
        LoadCrowd(1, c.level);
        ASSERT_EQ(crowd().bossCharList.size(), c.stages.size());
        EXPECT_EQ(crowd().characterCount, 1 + static_cast<int>(c.stages.size()));
        for (size_t i = 0; i < c.stages.size(); ++i) {
            CharacterController& boss = *crowd().bossCharList[i];
            EXPECT_TRUE(boss.isBoss);
            EXPECT_EQ(boss.bossLevel, c.stages[i]) << "boss " << i;
            int shown = 0;
            for (auto& a : boss.bossArmors) shown += a && a->activeSelf();
            // Stage 0 shows no armour, stage 1 two pieces and stage 2 three.
            EXPECT_EQ(shown, c.stages[i] == 0 ? 0 : c.stages[i] + 1);
        }
        // The lift is 1 however many bosses there are.
        float b = c.stages.empty() ? 0 : 1;
        EXPECT_FLOAT_EQ(labelHeight(), 3 + crowd().characterCount / 20.0f + b);
    }
}

TEST_F(CrowdRosterTest, TheLabelOfFortyWithABossStandsAtSix) {
    // 39 members and one boss: 3 + 40 / 20 + 1 = 6.
    LoadCrowd(39, 2);
    EXPECT_EQ(crowd().characterCount, 40);
    EXPECT_EQ(label().text, "40");
    EXPECT_FLOAT_EQ(labelHeight(), 6);
}

TEST_F(CrowdRosterTest, TheClosestMemberIsNoneWithoutMembersAndTheEarlierOnATie) {
    LoadCrowd(0, 1);
    EXPECT_EQ(crowd().GetClosestCharacter(Vector3(0)), nullptr);

    crowd().CharacterSpawn(3, true);
    Step();
    ASSERT_EQ(crowd().charList.size(), 3u);
    Transform* a = crowd().charList[0]->transform();
    Transform* b = crowd().charList[1]->transform();
    Transform* c = crowd().charList[2]->transform();
    a->SetPosition(Vector3(2, 0, 0));
    b->SetPosition(Vector3(-2, 0, 0));
    c->SetPosition(Vector3(0, 0, 5));
    // Both are 2 units away, so the order in charList decides.
    EXPECT_EQ(crowd().GetClosestCharacter(Vector3(0)), a) << "tie: the earlier";
    EXPECT_EQ(crowd().GetClosestCharacter(Vector3(-1, 0, 0)), b);
    EXPECT_EQ(crowd().GetClosestCharacter(Vector3(0, 0, 4)), c);
}

// The second argument of CharacterSpawn marks an upgrade spawn. With false the newcomer fires at
// once, even before the run, while the starting members wait for StartMovement.
TEST_F(CrowdRosterTest, UpgradeSpawnsWaitForTheRunAndOthersStartAtOnce) {
    LoadCrowd(2, 1);
    for (auto& m : crowd().charList) EXPECT_FALSE(m->fireSystemCor) << "idle before the run";
    crowd().CharacterSpawn(1, false);  // a gate
    Step();
    ASSERT_EQ(crowd().charList.size(), 3u);
    EXPECT_TRUE(crowd().charList[2]->fireSystemCor) << "a gate's member fires at once";
    crowd().StartMovement();
    for (auto& m : crowd().charList) EXPECT_TRUE(m->fireSystemCor);
}

TEST_F(CrowdRosterTest, TheCrowdStopsAtItsMaximumHoweverMembersJoin) {
    const int max = CharacterParent::kMaxCrowd;
    LoadCrowd(3, 1);
    // Two spawns started in one frame (an upgrade, a huge gate) share what room is left.
    crowd().CharacterSpawn(100, true);
    // Neither spawn has run yet when this one is requested. If each took the room seen at the
    // call, the two together could pass the maximum.
    crowd().MultiplierDoor(1e9f, false, nullptr);
    Step();
    EXPECT_EQ(crowd().characterCount, max);
    EXPECT_EQ(crowd().charList.size(), static_cast<size_t>(max));
    EXPECT_EQ(label().text, std::to_string(max));

    crowd().MultiplierDoor(3, true, nullptr);  // a gate
    crowd().CharacterSpawn(1, false);          // a collectable, or a boss's replacements
    // Level 20 would bring seven bosses, but a full crowd takes none.
    store.SetInt("upgrade2_level", 20);
    crowd().BossCharacterSpawn();
    GameObject* stranger = scene.Instantiate(*templates.Find("Member"));
    crowd().AddCollectableChar(stranger);
    Step(2);
    EXPECT_EQ(crowd().characterCount, max);
    EXPECT_TRUE(crowd().bossCharList.empty());
    EXPECT_EQ(stranger->transform().parent(), nullptr) << "left where it stands";

    // With true the value is a factor, so 0.5 halves the crowd.
    crowd().MultiplierDoor(0.5f, true, nullptr);  // shrinking still works
    Step();
    EXPECT_EQ(crowd().characterCount, max / 2);
}

TEST_F(CrowdRosterTest, AWeaponPickupSwitchesEveryMemberOnce) {
    LoadCrowd(3, 1);
    crowd().StartMovement();
    crowd().SetFireSystem(1);
    for (auto& m : crowd().charList) EXPECT_EQ(m->activeGunIndex, 1);
    // A probe: this member's gun is changed behind the crowd's back. The repeated pickup must
    // return early, as the crowd already has gun 1, and so leave the 0 in place.
    crowd().charList[0]->activeGunIndex = 0;
    crowd().SetFireSystem(1);  // already the crowd's gun
    EXPECT_EQ(crowd().charList[0]->activeGunIndex, 0);
    crowd().ChangeWeaponSet(0);
    for (auto& m : crowd().charList) EXPECT_EQ(m->activeGunIndex, 0);
    EXPECT_EQ(crowd().activeGunIndex, 0);
}

TEST_F(CrowdRosterTest, AChangedCharacterSetRebuildsTheCrowd) {
    LoadCrowd(3, 2);
    ASSERT_EQ(crowd().characterCount, 4);
    crowd().charPrefabs.push_back(&*templates.Find("OtherMember"));
    // Selects the prefab just added as the second in the list.
    store.SetInt("SelectedCharacterItem", 1);
    crowd().ChangeCharacterSet();
    EXPECT_EQ(crowd().characterCount, 0);
    Step(2);
    EXPECT_EQ(crowd().characterCount, 4);
    EXPECT_EQ(crowd().bossCharList.size(), 1u);
    int others = 0;
    // Tests for a name prefix, so a suffix on the instance's name does not matter.
    for (auto& m : crowd().charList) others += m->gameObject()->name.rfind("OtherMember", 0) == 0;
    EXPECT_EQ(others, 3);
    int inCollector =
        static_cast<int>(Get("PathFollower/CharacterParent/Collector").transform().childCount());
    // Three members and one boss; old ones left behind would raise the number.
    EXPECT_EQ(inCollector, 4) << "the old members are gone";
}

TEST_F(CrowdRosterTest, RegroupingIsIgnoredWhileOneRunsOrAfterTheFinish) {
    LoadCrowd(3, 1);
    crowd().CheckReunion();
    EXPECT_FALSE(crowd().isReunion) << "not running yet";
    crowd().StartMovement();
    crowd().CheckReunion();
    // The crowd's own flag is set at once and blocks a second start, while the members' flags are
    // checked three frames later. After 64 frames all of them are clear again.
    EXPECT_TRUE(crowd().isReunion);
    Step(3);  // 3/90 s
    for (auto& m : crowd().charList) EXPECT_TRUE(m->isReunion);
    crowd().CheckReunion();  // ignored
    Step(61);
    for (auto& m : crowd().charList) EXPECT_FALSE(m->isReunion);
    EXPECT_FALSE(crowd().isReunion);
}

TEST_F(CrowdRosterTest, TheLastMemberLostStopsTheCrowdAndFailsTheLevel) {
    LoadCrowd(2, 1);
    crowd().StartMovement();
    // Taken before any removal, because RemovePlayer shortens charList and the indexes shift.
    CharacterController* a = crowd().charList[0].get();
    CharacterController* b = crowd().charList[1].get();
    crowd().RemovePlayer(a);
    // If the repeat were counted, the crowd would reach 0 and stop with a member still alive.
    crowd().RemovePlayer(a);  // counted out once
    EXPECT_EQ(crowd().characterCount, 1);
    EXPECT_TRUE(crowd().isMoving);
    EXPECT_EQ(label().text, "1");
    crowd().RemovePlayer(b);
    EXPECT_EQ(crowd().characterCount, 0);
    EXPECT_FALSE(crowd().isMoving);
    EXPECT_TRUE(crowd().parentRB->isKinematic);
    EXPECT_TRUE(crowd().charList.empty());
}

class CrowdSqueezeTest : public CrowdScene {
  protected:
    // 24 members at the crowd's centre but one, 2 units to its right.
    void LoadSqueeze(bool scaling) {
        // 24 members are enough for a squeeze; the last test shows that 19 are not.
        LoadCrowd(24, 1, scaling ? R"("isScalingSystem": true)" : "");
        crowd().StartMovement();
        crowd().charList[5]->transform()->SetLocalPosition(Vector3(2, 0, 0));
    }
    // Sets the position directly, past the drag limits, then runs one frame so that the distance
    // check sees it.
    void MoveTo(float x) {
        crowdT().SetLocalPosition(Vector3(x, 0, 0));
        Step();
    }
    float collectorScale() {
        return Get("PathFollower/CharacterParent/Collector").transform().localScale().x;
    }
    float radius(int i) { return crowd().charList[i]->GetComponent<NavMeshAgent>()->radius; }
};

TEST_F(CrowdSqueezeTest, ALargeCrowdAgainstTheSideIsSqueezedAndLetGo) {
    LoadSqueeze(true);
    MoveTo(1.5f);  // outermost member at 3.5
    EXPECT_FALSE(crowd().isScalingActive);
    MoveTo(2.5f);  // at 4.5: the squeeze starts here
    EXPECT_TRUE(crowd().isScalingActive);
    EXPECT_FLOAT_EQ(crowd().scalingStartPos.x, 2.5f);
    EXPECT_FLOAT_EQ(collectorScale(), 1);

    // The factor is (3.25 - 2.5) / (4 - 2.5) = 0.5, so the collector shrinks to 0.625 and the
    // agent radius goes half way from 0.4 to 0.2. Members are scaled by 1 / 0.625 = 1.6 to cancel
    // the collector's scale.
    MoveTo(3.25f);  // half way from 2.5 to 4
    EXPECT_FLOAT_EQ(collectorScale(), 1 - 0.75f * 0.5f);
    EXPECT_FLOAT_EQ(radius(0), 0.3f);
    EXPECT_FLOAT_EQ(crowd().charList[3]->transform()->localScale().x, 1 / 0.625f)
        << "members keep their own proportions";
    EXPECT_FLOAT_EQ(crowd().scalingStartPos.x, 2.5f) << "kept while the squeeze lasts";

    // The collector is still at 0.625 when this is checked, so the member placed at 2 stands at
    // 1.25.
    MoveTo(0);  // outermost at 1.25
    EXPECT_FALSE(crowd().isScalingActive);
    EXPECT_FLOAT_EQ(collectorScale(), 1);
    EXPECT_FLOAT_EQ(radius(0), 0.4f);
    EXPECT_EQ(crowd().charList[3]->transform()->localScale(), Vector3(1));
}

TEST_F(CrowdSqueezeTest, ASqueezeStartingWithTheCentreAtFourIsFull) {
    LoadSqueeze(true);
    // At 0.5 the outermost member stands at 4.5 once the crowd is at 4, which starts the squeeze.
    // The start is then already the far end, so the factor is 1 at once: scale 0.25 and radius
    // 0.2.
    crowd().charList[5]->transform()->SetLocalPosition(Vector3(0.5f, 0, 0));
    MoveTo(4);
    EXPECT_TRUE(crowd().isScalingActive);
    EXPECT_FLOAT_EQ(collectorScale(), 0.25f);
    EXPECT_FLOAT_EQ(radius(0), 0.2f);
}

TEST_F(CrowdSqueezeTest, WithoutTheOptionOrWithFewMembersNothingIsSqueezed) {
    LoadSqueeze(false);
    MoveTo(3.5f);
    EXPECT_FALSE(crowd().isScalingActive);
    // Without the option the distance check is not even started; with 19 members it runs but
    // squeezes nothing.
    EXPECT_FALSE(crowd().checkDistanceCor);
    EXPECT_FLOAT_EQ(collectorScale(), 1);

    scene.Clear();
    LoadCrowd(19, 1, R"("isScalingSystem": true)");
    crowd().charList[5]->transform()->SetLocalPosition(Vector3(2, 0, 0));
    MoveTo(3.5f);
    EXPECT_FALSE(crowd().isScalingActive) << "19 members";
    EXPECT_TRUE(crowd().checkDistanceCor);
}

}  // namespace
}  // namespace hl::test
