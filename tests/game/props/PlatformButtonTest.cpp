/*
 * Checks the floor button that fires its event list once, for the first crowd member to step on
 * it. The first test uses a small scene of its own, in which each firing raises a drop count; the
 * second uses the real pits and makes sure that each is wired to its own button. Objects are moved
 * by hand across the plate with a frame after every move, so that the physics sees the contact.
 */
#include <gtest/gtest.h>

#include "PropsScene.h"
#include "game/props/PlatformButton.h"
#include "game/props/PoolSystem.h"
#include "platform/physics/Collider.h"

namespace hl::test {
namespace {

// A plate whose event list counts its firings on a pit that never closes.
constexpr const char* kPlate = R"(
  {"name": "Plate", "layer": "Trigger", "components": {
     "BoxCollider": {"isTrigger": true, "size": [8, 2, 1.6], "center": [0, 1, 0]},
     "PlatformButton": {"buttonEvent": [
       {"object": "Counter", "component": "PoolSystem", "method": "DropEnemy"}]}}},
  {"name": "Counter", "position": [0, 0, 200], "components": {"PoolSystem": {"maxDropCount": 100}}})";

class PlatformButtonTest : public PropsScene {
  protected:
    // Walks an object across the plate along +z, one physics step at a time.
    void WalkAcross(GameObject& go, float fromZ = -4, float toZ = 4) {
        // Steps of 0.1 are far smaller than the plate's depth of 1.6, so the object is inside the
        // trigger for many frames and cannot jump over it.
        for (float z = fromZ; z <= toZ; z += 0.1f) {
            go.transform().SetPosition(Vector3(0, 0, z));
            Step();
        }
    }
    // DropEnemy raises this count, so it tells how often the event list has run.
    float firings() { return scene.Find("Counter")->GetComponent<PoolSystem>()->currentDropCount; }
};

TEST_F(PlatformButtonTest, FiresOnceForTheFirstMemberAndNeverForAZombie) {
    ASSERT_TRUE(LoadProps(kPlate));
    PlatformButton& plate = *scene.Find("Plate")->GetComponent<PlatformButton>();

    // Created 30 units away, so that the zombie touches the plate only during its walk.
    Enemy& zombie = Zombie(Vector3(0, 0, 30));
    WalkAcross(*zombie.gameObject());
    EXPECT_FALSE(plate.isActivated);
    EXPECT_EQ(firings(), 0);

    CharacterController& first = Member(Vector3(0, 0, -30));
    WalkAcross(*first.gameObject());
    EXPECT_TRUE(plate.isActivated);
    EXPECT_EQ(firings(), 1);
    // The plate takes its collider out of the physics world once used, so later members make no
    // contact at all.
    EXPECT_FALSE(plate.GetComponent<Collider>()->isInWorld());

    CharacterController& second = Member(Vector3(0, 0, -30));
    WalkAcross(*second.gameObject());
    // Even a contact delivered past the switched-off collider fires nothing more.
    plate.OnTriggerEnter(*second.GetComponent<Collider>());
    // Still 1 after both a second walk and a direct call: the activated flag holds even without
    // the help of the collider.
    EXPECT_EQ(firings(), 1);
}

TEST_F(PlatformButtonTest, EachPlacedPitOpensFromItsOwnButton) {
    ASSERT_TRUE(LoadProps());
    GameObject& near = Place("LavaPit", Vector3(0, 0, 0));
    GameObject& far = Place("SpikePit", Vector3(0, 0, 40));
    Step();
    CharacterController& member = Member(Vector3(0, 0, -20));
    // The walk covers only the near pit's button, which lies before the pit. The far pit is 40
    // units on, so if it opened, the two would be sharing an event target.
    WalkAcross(*member.gameObject(), -18, -14);
    EXPECT_TRUE(Comp<PoolSystem>(near, "").isOpened);
    EXPECT_FALSE(Comp<PoolSystem>(far, "").isOpened);
    EXPECT_TRUE(Comp<PlatformButton>(near, "Button").isActivated);
    EXPECT_FALSE(Comp<PlatformButton>(far, "Button").isActivated);
}

}  // namespace
}  // namespace hl::test
