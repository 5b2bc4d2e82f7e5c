// The balance tally: each trap credited with the zombies and members it took, whichever part
// of it (a pit, a fire shot, a ball, an obstacle) did it; set-piece zombies counted as shot
// only when the crowd's fire killed them.
#include <gtest/gtest.h>

#include "PropsScene.h"
#include "game/props/FirewallGun.h"
#include "game/props/PoolSystem.h"
#include "game/props/TrapTally.h"
#include "platform/physics/Collider.h"

namespace hl::test {
namespace {

class TrapTallyTest : public PropsScene {
  protected:
    Collider& ColliderOf(GameObject& go) { return *go.GetComponent<Collider>(); }
    // The newest object with `tag`: the shot a gun has just fired.
    GameObject& Newest(std::string_view tag) {
        std::vector<GameObject*> all = scene.FindGameObjectsWithTag(tag);
        if (all.empty()) ADD_FAILURE() << "nothing tagged " << tag;
        return *all.back();
    }
};

TEST_F(TrapTallyTest, EachTrapIsCreditedWithWhatItsPartsCaught) {
    ASSERT_TRUE(LoadProps());
    TrapTally& tally = scene.System<TrapTally>();
    GameObject& pit = Place("LavaPit", Vector3(0, 0, 0));
    GameObject& wall = Place("FireWallTrap", Vector3(40, 0, 0));
    GameObject& ball = Place("MetalBallTrap", Vector3(80, 0, 0));
    GameObject& lane = Place("FireGunLane", Vector3(120, 0, 0));
    Place("MovingObstacleTrap", Vector3(160, 0, 0));
    Step();

    // A zombie runs into the open pit.
    Comp<PoolSystem>(pit, "").OpenPool();
    StepSeconds(1);
    Enemy& faller = Zombie(Vector3(0, 0, 4), 180, 6);
    StepSeconds(1.5f);
    EXPECT_TRUE(faller.isDie);

    // A shot of the wall's gun burns a zombie; a second contact with the corpse counts nothing.
    Comp<FirewallGun>(wall, "Guns/Gun_0").Fire();
    GameObject& fire = Newest("FireGround");
    Enemy& burnt = Zombie(Vector3(40, 0, 30), 180, 0);
    for (int i = 0; i < 2; ++i) burnt.OnTriggerEnter(ColliderOf(fire));
    EXPECT_TRUE(burnt.isDie);

    // The ball takes a zombie and a member; a shot of the lane's gun a member.
    Collider& rolling = ColliderOf(*Child(ball, "Ball").gameObject());
    Zombie(Vector3(80, 0, 60), 180, 0).OnTriggerEnter(rolling);
    CharacterController& crushed = Member(Vector3(84, 0, 60));
    for (int i = 0; i < 2; ++i) crushed.OnTriggerEnter(rolling);
    Comp<FirewallGun>(lane, "").Fire();
    Member(Vector3(124, 0, 60)).OnTriggerEnter(ColliderOf(Newest("Obstacle")));

    const std::vector<TrapTally::Trap> traps = tally.Traps(scene);
    ASSERT_EQ(traps.size(), 5u);
    const struct {
        const char* kind;
        int zombies, members;
    } expected[] = {
        {"pit", 1, 0}, {"firewall", 1, 0}, {"ball", 1, 1}, {"firegun", 0, 1}, {"obstacle", 0, 0}};
    for (size_t i = 0; i < traps.size(); ++i) {
        SCOPED_TRACE(traps[i].name);
        EXPECT_EQ(traps[i].kind, expected[i].kind);
        EXPECT_EQ(traps[i].zombies, expected[i].zombies);
        EXPECT_EQ(traps[i].members, expected[i].members);
    }
    EXPECT_EQ(traps[0].root.get(), &pit);
    EXPECT_EQ(traps[2].root.get(), &ball);

    // The tally goes with the scene's objects.
    tally.Clear(scene);
    EXPECT_EQ(tally.Traps(scene)[0].zombies, 0);
}

TEST_F(TrapTallyTest, ReleasedZombiesCountAsShotOnlyWhenTheCrowdsFireKilledThem) {
    ASSERT_TRUE(LoadProps(R"({"name": "Shot", "tag": "Bullet",
        "components": {"BoxCollider": {"isTrigger": true}}})"));
    TrapTally& tally = scene.System<TrapTally>();
    Enemy& packed = Zombie(Vector3(0, 0, 20), 180, 0);
    Enemy& leaper = Zombie(Vector3(5, 0, 20), 180, 0);
    tally.Released(TrapTally::SetPiece::Pack, packed);
    tally.Released(TrapTally::SetPiece::Bridge, leaper);
    packed.OnTriggerEnter(ColliderOf(*scene.Find("Shot")));
    EXPECT_TRUE(packed.isDie);
    CharacterController& member = Member(Vector3(5, 0, 20));
    leaper.OnTriggerEnter(ColliderOf(*member.gameObject()));
    EXPECT_TRUE(leaper.isDie);
    EXPECT_EQ(tally.released(TrapTally::SetPiece::Pack), 1);
    EXPECT_EQ(tally.killed(TrapTally::SetPiece::Pack), 1);
    EXPECT_EQ(tally.released(TrapTally::SetPiece::Bridge), 1);
    EXPECT_EQ(tally.killed(TrapTally::SetPiece::Bridge), 0);
}

}  // namespace
}  // namespace hl::test
