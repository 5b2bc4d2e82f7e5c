/*
 * Drives squad members and bosses through firing, gun swaps, death and the walk to the finish,
 * with time advanced in fixed steps. LoadMembers loads the scene and puts a ShotCounter on the
 * bullet templates, so shots are measured by bullets being activated, whichever way they were
 * obtained. Tests then spawn a member, start it with StartSystem and compare counts, animation
 * triggers and model states at chosen moments. The counter is shared by the bullets, so tests
 * reset it or compare it with an earlier reading.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CombatScene.h"
#include "game/combat/Bullet.h"
#include "game/combat/CharacterController.h"
#include "game/combat/Gun.h"
#include "platform/core/Reflect.h"
#include "platform/render/Animator.h"

namespace hl::test {
namespace {

// Counts activations of the bullets it sits on: one per shot, pooled bullets included.
class ShotCounter final : public Component {
  public:
    // Static, so that the bullets add to one total. It outlives a single test, which is why SetUp
    // sets it back to 0.
    static inline int shots = 0;
    void OnEnable() override { ++shots; }
};

class MemberTest : public CombatScene {
  protected:
    void SetUp() override {
        CombatScene::SetUp();
        TypeRegistry::Get().Type<ShotCounter>("TestShotCounter");
        ShotCounter::shots = 0;
    }
    void LoadMembers(std::string_view objects = "") {
        ASSERT_TRUE(LoadCombat(objects, true));
        // Needs the loaded scene, because it edits the templates there. Bullets spawned from them
        // carry the counter; one added to a finished bullet would miss that bullet's first
        // activation.
        for (int type = 0; type < 10; ++type)
            Template("Bullet" + std::to_string(type)).AddComponent<ShotCounter>();
    }
    CharacterController& Member(const char* name = "Character0", Vector3 at = Vector3(0)) {
        // The name must be that of a template with a CharacterController, since the result is
        // dereferenced at once.
        GameObject* go = Spawn(name, at);
        return *go->GetComponent<CharacterController>();
    }
    // The visible model for a gun slot, which is switched and scaled separately from the Gun that
    // does the firing.
    static GameObject* Model(CharacterController& m, int gun) {
        return m.guns[gun]->gunObject.get();
    }
    // The box's top face lies at y = 0, where members stand. The NavGround has the same size and
    // is what paths to the finish are planned on.
    static std::string Ground() {
        return R"({"name": "Ground", "tag": "Ground", "layer": "Ground", "position": [0, -0.5, 0],)"
               R"( "components": {"BoxCollider": {"size": [40, 1, 40]},)"
               R"( "NavGround": {"size": [40, 1, 40]}}})";
    }
};

struct RateCase {
    int gun;
    int perShot;  // bullets per shot
};

TEST_F(MemberTest, EachGunFiresAtItsRate) {
    LoadMembers();
    const RateCase cases[] = {{0, 1}, {1, 3}, {2, 1}, {3, 1}, {4, 1},
                              {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}};
    constexpr float kSeconds = 12;
    for (const RateCase& c : cases) {
        SCOPED_TRACE("gun " + std::to_string(c.gun));
        CharacterController& m = Member("Character0", Vector3(0, 30, 0));
        // Shots per minute, so 60 / rate is the wait between shots in seconds.
        const int rate = m.guns[c.gun]->fireRate;
        EXPECT_EQ(m.guns[c.gun]->bulletPrefab->GetComponent<Bullet>()->bulletType, c.gun);
        ShotCounter::shots = 0;
        m.StartSystem(c.gun, false);
        StepSeconds(kSeconds);
        // Each wait ends on a frame, half a frame late on average.
        const float interval = 60.0f / rate + 0.5f / 60;
        // With a rate of 120 the interval is 0.5 + 0.0083 s, which gives 23.6 shots in 12 s, or
        // 70.8 bullets for the fan of three. The tolerance is 8 percent plus two shots, for the
        // start and the end of the window.
        const float expected = kSeconds / interval * c.perShot;
        EXPECT_NEAR(ShotCounter::shots, expected, expected * 0.08f + 2 * c.perShot);
        // The member is stopped and destroyed before the next case, or its shots would be added to
        // the next gun's count.
        m.StopFireSystem();
        scene.Destroy(m.gameObject());
        Step();
    }
}

TEST_F(MemberTest, ABossFiresBossLevelPlusTwoTimesAsOften) {
    LoadMembers();
    CharacterController& boss = Member("BossCharacter", Vector3(0, 30, 0));
    boss.SetBossStatus(1);
    boss.StartSystem(0, false);
    StepSeconds(10);
    // At boss level 1 the wait is divided by 1 + 2 = 3: a wait of 0.6 s becomes 0.2 s. The half
    // frame is added after the division because each shortened wait still ends on a frame.
    const float interval = (60.0f / boss.guns[0]->fireRate) / 3;
    const float expected = 10 / (interval + 0.5f / 60);
    EXPECT_NEAR(ShotCounter::shots, expected, expected * 0.1f);
}

TEST_F(MemberTest, TheFanSpreadsThreeBulletsAcrossAndInYaw) {
    LoadMembers();
    CharacterController& m = Member("Character0", Vector3(0, 30, 0));
    m.StartSystem(1, false);
    StepSeconds(0.25f);  // the first shot comes within 0.2 s
    ASSERT_EQ(ShotCounter::shots, 3);
    const Vector3 muzzle = m.guns[1]->bulletSpawnT->position();
    std::vector<GameObject*> bullets;
    // The loop below takes the bullets in the order the scene visits them and expects left,
    // middle, right, so the order in which the fan creates them is part of what is tested.
    scene.ForEachObject([&](GameObject& go) {
        if (go.GetComponent<Bullet>()) bullets.push_back(&go);
    });
    ASSERT_EQ(bullets.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const float side = static_cast<float>(k - 1);
        // Flown straight along its own heading since it left the muzzle.
        const Transform& t = bullets[k]->transform();
        // The outer bullets start 0.2 to either side of the muzzle. That offset has to be taken
        // off first, or the angle of the flown path would come out wrong.
        const Vector3 start = muzzle + Vector3(0.2f * side, 0, 0);
        const Vector3 flown = t.position() - start;
        EXPECT_NEAR(std::atan2(flown.x, flown.z) * math::kRad2Deg, 5 * side, 0.01f);
        // The angle can be reported between 0 and 360, where the left bullet reads 355. Taking off
        // 360 turns that into -5.
        float yaw = t.eulerAngles().y;
        if (yaw > 180) yaw -= 360;
        EXPECT_NEAR(yaw, 5 * side, 1e-3);
    }
}

TEST_F(MemberTest, TheGrenadeLeavesTheHandOnlyFromTheThrowAnimation) {
    LoadMembers();
    CharacterController& m = Member("Character0", Vector3(0, 30, 0));
    m.StartSystem(5, false);
    StepSeconds(0.2f);
    ASSERT_EQ(m.charAC->lastTrigger, "isThrow");
    EXPECT_GE(m.charAC->speed, 1.2f);
    EXPECT_LE(m.charAC->speed, 1.5f);
    // Starting the system only triggers the animation. The grenade appears when the throw reaches
    // its release, somewhere between this check at 0.2 s and the one at 0.6 s.
    EXPECT_EQ(ShotCounter::shots, 0) << "no grenade before the release moment";
    StepSeconds(0.4f);
    EXPECT_EQ(ShotCounter::shots, 1);
    EXPECT_FALSE(Model(m, 5)->activeSelf()) << "the grenade left the hand";
}

TEST_F(MemberTest, AGunSwapShrinksTheOldGunAndGrowsTheNewOne) {
    LoadMembers();
    CharacterController& m = Member("Character0", Vector3(0, 30, 0));
    m.StartSystem(0, false);
    StepSeconds(0.3f);
    m.SetFireSystem(3, true);
    // The index, the active gun and the animation change at once, while the models follow over
    // time. At 0.1 s the old one is shrinking and the new one is hidden, at 0.2 s they have traded
    // places, and at 0.35 s the new one is at full size.
    EXPECT_EQ(m.activeGunIndex, 3);
    EXPECT_EQ(m.activeGun.get(), m.guns[3].get());
    EXPECT_EQ(m.charAC->lastTrigger, "isRun");
    StepSeconds(0.1f);
    EXPECT_TRUE(Model(m, 0)->activeSelf());
    EXPECT_LT(Model(m, 0)->transform().localScale().x, 1);
    EXPECT_FALSE(Model(m, 3)->activeSelf());
    StepSeconds(0.1f);
    EXPECT_FALSE(Model(m, 0)->activeSelf());
    EXPECT_TRUE(Model(m, 3)->activeSelf());
    StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(Model(m, 3)->transform().localScale().x, 1);

    m.SetFireSystem(6, true);
    EXPECT_EQ(m.charAC->lastTrigger, "isShuriken");

    // Once stopped, a pickup swaps the gun but no shot follows.
    m.StopFireSystem();
    EXPECT_EQ(m.charAC->lastTrigger, "isIdle");
    // Read after the stop, so that shots fired earlier in the test don't count. The three seconds
    // that follow leave plenty of time for a shot that was wrongly started.
    const int before = ShotCounter::shots;
    m.SetFireSystem(2, true);
    StepSeconds(3);
    EXPECT_EQ(ShotCounter::shots, before);
    EXPECT_TRUE(Model(m, 2)->activeSelf());
    EXPECT_FALSE(Model(m, 6)->activeSelf());
}

TEST_F(MemberTest, DeathOnAnObstacleBleedsOnceAndPoolsTheMember) {
    LoadMembers(R"({"name": "Wall", "tag": "Obstacle", "position": [0, 1, 6],)"
                R"( "components": {"BoxCollider": {"size": [4, 2, 0.5]}}})");
    CharacterController& m = Member("Character0", Vector3(0, 0, 0));
    m.StartSystem(0, false);
    Step(2);
    // The wall reaches from z = 5.75 to 6.25, so this puts the member inside it. The contact is
    // reported while stepping, not by the move itself.
    m.transform()->SetPosition(Vector3(0, 0, 6));  // walks into the wall
    Step(2);
    EXPECT_TRUE(m.isDie);
    EXPECT_FALSE(m.gameObject()->activeSelf());
    ASSERT_EQ(pool().characterPool.size(), 1u);
    // The second call must find the member already dead. Otherwise it would enter the pool twice
    // and could be handed out as two members.
    m.Die();  // a second killer in the same frame
    EXPECT_EQ(pool().characterPool.size(), 1u);
    int blood = 0;
    scene.ForEachObject([&](GameObject& go) { blood += go.name == "BloodEffect"; });
    EXPECT_EQ(blood, 1);
    StepSeconds(2.1f);
    EXPECT_EQ(scene.Find("BloodEffect"), nullptr) << "gone after 2 s";

    // Taken again from the pool, it fires again.
    GameObject* again = pool().GetCharacter();
    ASSERT_EQ(again, m.gameObject());
    again->transform().SetPosition(Vector3(0, 30, 0));
    // Activation is what clears isDie. The position is set before it, so the member doesn't wake
    // up inside the wall that killed it.
    again->SetActive(true);
    EXPECT_FALSE(m.isDie);
    const int before = ShotCounter::shots;
    m.StartSystem(0, false);
    StepSeconds(1);
    EXPECT_GT(ShotCounter::shots, before);
}

TEST_F(MemberTest, ADeadBossIsDestroyedNotPooled) {
    LoadMembers();
    CharacterController& boss = Member("BossCharacter");
    // Watches the boss without keeping it alive. After the step the plain reference no longer
    // refers to a live object, so the checks go through this one.
    ObjectRef<CharacterController> ref(&boss);
    boss.SetBossStatus(2);
    boss.Die();
    Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(pool().characterPool.empty());
}

TEST_F(MemberTest, BossArmourFollowsTheBossLevel) {
    LoadMembers();
    CharacterController& boss = Member("BossCharacter");
    // Counts the armour pieces that are visible now. Setting level 1 twice must still give two, so
    // the level selects the pieces and repeated calls don't add up.
    auto shown = [&] {
        int n = 0;
        for (auto& a : boss.bossArmors) n += a->activeSelf();
        return n;
    };
    EXPECT_EQ(shown(), 0);
    boss.SetBossStatus(1);
    EXPECT_EQ(shown(), 2);
    boss.SetBossStatus(1);
    EXPECT_EQ(shown(), 2);
    boss.SetBossStatus(2);
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(boss.bossLevel, 2);
}

TEST_F(MemberTest, AtTheFinishAMemberWalksItsPathAtSevenUnitsASecondThenFires) {
    LoadMembers(Ground() + R"(, {"name": "FinishPoint", "position": [0, 0, 14]})");
    CharacterController& m = Member("Character0", Vector3(0, 0, 0));
    m.StartSystem(0, false);
    StepSeconds(0.5f);
    m.FinishMovement(&scene.Find("FinishPoint")->transform());
    // Read after the finish run has begun, so shots from the half second of normal firing are left
    // out of both comparisons below.
    const int before = ShotCounter::shots;
    ASSERT_GE(m.finishPath.size(), 2u);
    StepSeconds(1);
    EXPECT_NEAR(m.transform()->position().z, 7, 0.3f);
    m.Reunion(true);
    EXPECT_FALSE(m.isReunion) << "no regrouping once the finish run began";
    EXPECT_EQ(ShotCounter::shots, before) << "no firing while walking";
    // The walk has now lasted 2.1 s, and 14 units at 7 a second take 2 s, so the member has
    // arrived and firing may begin again.
    StepSeconds(1.1f);
    EXPECT_NEAR(m.transform()->position().z, 14, 0.05f);
    EXPECT_EQ(m.charAC->lastTrigger, "isIdleFire");
    StepSeconds(1);
    EXPECT_GT(ShotCounter::shots, before);
}

TEST_F(MemberTest, AFinishPointOffTheMeshIsWalkedToStraight) {
    LoadMembers(Ground() + R"(, {"name": "FinishPoint", "position": [3, 40, 4]})");
    CharacterController& m = Member("Character0", Vector3(0, 0, 0));
    m.FinishMovement(&scene.Find("FinishPoint")->transform());
    // A single point means no route was found on the mesh and the target itself is the path. At
    // least two points are expected when the finish lies on it.
    ASSERT_EQ(m.finishPath.size(), 1u);
    // The distance is the root of 9 + 1600 + 16, about 40.31 units, or 5.76 s at 7 a second. The
    // wait comes to 5.84 s, enough to arrive.
    StepSeconds(40.2f / 7 + 0.1f);
    EXPECT_NEAR(glm::length(m.transform()->position() - Vector3(3, 40, 4)), 0, 0.01f);
}

}  // namespace
}  // namespace hl::test
