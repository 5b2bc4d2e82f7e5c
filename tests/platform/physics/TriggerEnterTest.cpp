/*
 * Checks when a trigger contact is reported, to which objects and in what order. Each test builds
 * colliders, bodies and listeners with the kit, steps the scene, then compares either the whole
 * shared log or single counters. Comparing the whole log also catches extra, repeated or misplaced
 * enters. Several tests change the world between steps and expect the next step to report the new
 * state.
 */
#include "PhysicsTestKit.h"
#include "platform/core/Layers.h"
#include "platform/physics/PhysicsSettings.h"

namespace hl::physicstest {
namespace {

using TriggerEnterTest = PhysicsTest;
using Names = std::vector<std::string>;

TEST_P(TriggerEnterTest, EntersOncePerContactStartOnBothSides) {
    GameObject* gate = Make("Gate", {0, 0, 0});
    Box(gate, {1, 2, 2}, true);
    Listen(gate);
    GameObject* walker = Make("Walker", {-3, 0, 0});
    Sphere(walker, 0.5f, false);
    Body(walker, true);
    Listen(walker);

    // Through the gate and out: about forty frames of overlap, one contact start.
    for (int i = 0; i < 120; ++i) {
        walker->transform().Translate({0.05f, 0, 0});
        Step();
    }
    EXPECT_EQ(Log(), (Names{"Gate<Walker", "Walker<Gate"}));
    for (int i = 0; i < 120; ++i) {
        walker->transform().Translate({-0.05f, 0, 0});
        Step();
    }
    EXPECT_EQ(Log(), (Names{"Gate<Walker", "Walker<Gate", "Gate<Walker", "Walker<Gate"}))
        << "leaving and coming back is a new contact";
}

TEST_P(TriggerEnterTest, ColliderUnderABodyIsHeardOnItsObjectAndOnTheBodysObject) {
    GameObject* carrier = Make("Carrier", {-4, 0, 0});
    Body(carrier, true);
    Listen(carrier);
    // The volume has no body of its own, so it belongs to the carrier's. Both objects hear the
    // wall, but the wall is told of the volume, the object that holds the collider.
    GameObject* volume = Make("Volume", {-4, 0, 0}, 0, &carrier->transform());
    Box(volume, {1, 1, 1}, true);
    Listen(volume);
    GameObject* wall = Make("Wall", {0, 0, 0});
    Box(wall, {1, 3, 3}, false);
    Listen(wall);

    for (int i = 0; i < 60; ++i) {
        carrier->transform().Translate({0.1f, 0, 0});
        Step();
    }
    EXPECT_EQ(Log(), (Names{"Volume<Wall", "Carrier<Wall", "Wall<Volume"}));
}

TEST_P(TriggerEnterTest, KinematicMembersOfAMovingCarrierMeetTriggersWhereTheHierarchyPutsThem) {
    GameObject* zone = Make("Zone", {0, 0, 10});
    Box(zone, {4, 2, 1}, true);
    Listen(zone);
    GameObject* crowd = Make("Crowd", {0, 0, 0});
    for (int i = 0; i < 3; ++i) {
        GameObject* m = Make("M" + std::to_string(i), {0, 0, 0}, 7, &crowd->transform());
        // Replaces the position given to Make with one relative to the crowd: x is -1, 0 and 1,
        // all within the zone's width, and z is 0, -1.5 and -3.
        m->transform().SetLocalPosition(
            {static_cast<float>(i - 1), 0, -1.5f * static_cast<float>(i)});
        Sphere(m, 0.3f, false);
        Body(m, true);
    }
    // Only the parent is moved. Members touch the zone at z 9.2, its near face at 9.5 less the
    // radius of 0.3, so they arrive after about 92, 107 and 122 frames.
    for (int i = 0; i < 150; ++i) {
        crowd->transform().Translate({0, 0, 0.1f});
        Step();
    }
    EXPECT_EQ(Log(), (Names{"Zone<M0", "Zone<M1", "Zone<M2"})) << "front member first";
}

TEST_P(TriggerEnterTest, WhatAFallingBodyCarriesMeetsTriggersInTheSameStepAsTheBody) {
    // The top face is at -1.75, so a sphere of radius 0.3 meets it after falling 1.45, about 33
    // steps in. Both fallers are triggers and start at the same height.
    GameObject* floor = Make("Floor", {0, -2, 0});
    Box(floor, {6, 0.5f, 2}, false);
    GameObject* direct = Make("Direct", {-1, 0, 0});
    Sphere(direct, 0.3f, true);
    Body(direct, false, true);
    TriggerLog* directLog = Listen(direct);
    // A kinematic rider on a body without colliders: only the fall moves it.
    GameObject* faller = Make("Faller", {1, 0, 0});
    Body(faller, false, true);
    GameObject* rider = Make("Rider", {1, 0, 0}, 0, &faller->transform());
    Sphere(rider, 0.3f, true);
    Body(rider, true);
    TriggerLog* riderLog = Listen(rider);

    // -1 means not heard yet; afterwards each holds the frame of its first enter. The loop stops
    // once both are set, and 90 frames bounds it if one never comes.
    int directAt = -1, riderAt = -1;
    for (int frame = 0; frame < 90 && (directAt < 0 || riderAt < 0); ++frame) {
        Step();
        if (directAt < 0 && directLog->enters > 0) directAt = frame;
        if (riderAt < 0 && riderLog->enters > 0) riderAt = frame;
    }
    ASSERT_GE(directAt, 0);
    // If the rider's collider were placed before the fall had been written to its parent, it would
    // trail the body and could enter a frame late.
    EXPECT_EQ(riderAt, directAt);
}

TEST_P(TriggerEnterTest, HidingOrDisablingLeavesTheWorldAndComingBackIsANewEnter) {
    GameObject* zone = Make("Zone", {0, 0, 0});
    BoxCollider* zoneCollider = Box(zone, {2, 2, 2}, true);
    TriggerLog* zoneLog = Listen(zone);
    GameObject* ball = Make("Ball", {0, 0, 0});
    SphereCollider* ballCollider = Sphere(ball, 0.3f, false);
    Body(ball, true);
    TriggerLog* ballLog = Listen(ball);

    Step(3);
    EXPECT_EQ(zoneLog->enters, 1);
    EXPECT_EQ(ballLog->enters, 1);

    ball->SetActive(false);
    Step(2);
    // Hiding the object takes its collider out of the world, which is what ends the contact and
    // lets the next show count as new.
    EXPECT_FALSE(ballCollider->isInWorld());
    EXPECT_EQ(zoneLog->enters, 1) << "nothing meets a hidden object";
    ball->SetActive(true);
    Step(2);
    EXPECT_EQ(zoneLog->enters, 2);
    EXPECT_EQ(ballLog->enters, 2);

    // Switching off just the collider must end the contact too, and below the same is done from
    // the zone's side.
    ballCollider->SetEnabled(false);
    Step();
    ballCollider->SetEnabled(true);
    Step();
    EXPECT_EQ(zoneLog->enters, 3);

    zoneCollider->SetEnabled(false);
    Step();
    zoneCollider->SetEnabled(true);
    Step();
    EXPECT_EQ(zoneLog->enters, 4);

    // A pool hides and shows again within one frame: out of the world and back, so new.
    ball->SetActive(false);
    ball->SetActive(true);
    // The overlap looks the same as at the last step, so comparing overlaps between steps alone
    // would miss this; leaving the world has to forget the contact.
    Step();
    EXPECT_EQ(zoneLog->enters, 5);
    // Further steps in place must add nothing.
    Step(5);
    EXPECT_EQ(zoneLog->enters, 5);
    EXPECT_EQ(ballLog->enters, 5);
}

TEST_P(TriggerEnterTest, NoEnterWithoutABodyOrATriggerOrWithinOneBody) {
    GameObject* zone = Make("Zone", {0, 0, 0});
    Box(zone, {2, 2, 2}, true);
    Listen(zone);
    GameObject* rock = Make("Rock", {0.5f, 0, 0});
    Box(rock, {1, 1, 1}, false);
    Listen(rock);
    // A and B overlap, with centres 0.5 apart and radii adding up to 1, and both have bodies, but
    // neither is a trigger.
    GameObject* a = Make("A", {5, 0, 0});
    Sphere(a, 0.5f, false);
    Body(a, false);
    GameObject* b = Make("B", {5.5f, 0, 0});
    Sphere(b, 0.5f, false);
    Body(b, false);
    Listen(b);
    GameObject* self = Make("Self", {-5, 0, 0});
    Body(self, true);
    Sphere(self, 0.5f, false);
    // The part is a trigger overlapping the sphere on its parent, yet both belong to the parent's
    // body.
    GameObject* part = Make("Part", {-5, 0, 0}, 0, &self->transform());
    Box(part, {1, 1, 1}, true);
    Listen(part);

    Step(5);
    EXPECT_TRUE(Log().empty()) << "two static colliders, two solids, and one body's own parts";

    // Nothing moves here: gaining a body is enough to turn an existing overlap into an enter at
    // the next step.
    Body(rock, true);  // now one of the pair has a body
    Step();
    EXPECT_EQ(Log(), (Names{"Zone<Rock", "Rock<Zone"}));
}

TEST_P(TriggerEnterTest, LayersThatDoNotCollideNeverMeet) {
    const int enemy = LayerMask::NameToLayer("Enemy");
    const int bullet = LayerMask::NameToLayer("Bullet");
    // Set before the first step, so the zombie and the shot overlap from the start without being
    // reported. The stone on the default layer shows that the zombie can still be met.
    world().SetLayerCollision(enemy, bullet, false);
    GameObject* zombie = Make("Zombie", {0, 0, 0}, enemy);
    Box(zombie, {1, 2, 1}, true);
    Listen(zombie);
    GameObject* shot = Make("Shot", {0, 0, 0}, bullet);
    Sphere(shot, 0.1f, true);
    Body(shot, true);
    GameObject* stone = Make("Stone", {0, 0.5f, 0});
    Sphere(stone, 0.1f, false);
    Body(stone, true);

    Step(3);
    EXPECT_EQ(Log(), (Names{"Zombie<Stone"}));
    // Allowing the pair again reports the overlap that was there all along, and the stone's
    // contact isn't repeated.
    world().SetLayerCollision(enemy, bullet, true);
    Step();
    EXPECT_EQ(Log(), (Names{"Zombie<Stone", "Zombie<Shot"}));
}

TEST_P(TriggerEnterTest, SettingsFromDataIgnoreNamedLayerPairs) {
    EXPECT_TRUE(world().GetLayerCollision(8, 8));
    GameObject* again = scene.CreateGameObject("Physics");
    // Inactive before the component is added, so that Awake can't run while the fields still hold
    // their defaults.
    again->SetActive(false);
    auto* settings = again->AddComponent<PhysicsSettings>();
    settings->ignoredPairs = {"Enemy/Enemy", "Bullet/Character"};
    settings->subSteps = 3;
    again->SetActive(true);  // Awake runs at the first activation, with the fields set
    EXPECT_FALSE(world().GetLayerCollision(8, 8));
    // An ignored pair holds in both orders, so 7 with 9 and 9 with 7 are both checked, while 8
    // with 9 was not named and must stay on.
    EXPECT_FALSE(world().GetLayerCollision(7, 9));
    EXPECT_FALSE(world().GetLayerCollision(9, 7));
    EXPECT_TRUE(world().GetLayerCollision(8, 9));
    EXPECT_EQ(world().subSteps(), 3);

    int a = 0, b = 0;
    std::string error;
    // A bad pair returns false and explains itself in the error text: first an unknown layer name,
    // then a missing slash.
    EXPECT_FALSE(PhysicsSettings::ParseLayerPair("Enemy/Zombies", a, b, error));
    EXPECT_NE(error.find("no layer is named 'Zombies'"), std::string::npos) << error;
    EXPECT_FALSE(PhysicsSettings::ParseLayerPair("Enemy", a, b, error));
    EXPECT_NE(error.find("Layer/Layer"), std::string::npos) << error;
}

// Hides whatever enters, as a zombie sends a bullet back to its pool.
class Hider : public Component {
  public:
    void OnTriggerEnter(Collider& other) override { other.gameObject()->SetActive(false); }
};

TEST_P(TriggerEnterTest, ASideIsSkippedOnceItsColliderLeftTheWorldDuringDelivery) {
    GameObject* zombie = Make("Zombie", {0, 0, 0});
    Box(zombie, {1, 2, 1}, true);
    // Added before the listener on purpose, since the test depends on the Hider hearing the enter
    // first.
    zombie->AddComponent<Hider>();
    Listen(zombie);
    GameObject* shot1 = Make("Shot1", {0, 0.5f, 0});
    Sphere(shot1, 0.1f, true);
    Body(shot1, true);
    Listen(shot1);
    GameObject* shot2 = Make("Shot2", {0, -0.5f, 0});
    Sphere(shot2, 0.1f, true);
    Body(shot2, true);
    Listen(shot2);

    // Both shots overlap the zombie in this one step, so the first being hidden must not keep the
    // second from being delivered. Neither shot's own listener may run, as its collider has
    // already left.
    Step();
    // The Hider runs before the zombie's log, so even that is skipped: the shot is gone.
    EXPECT_TRUE(Log().empty());
    EXPECT_FALSE(shot1->activeSelf());
    EXPECT_FALSE(shot2->activeSelf());
    shot1->SetActive(true);
    Step();
    EXPECT_FALSE(shot1->activeSelf()) << "shown again, it is hit again";
}

HL_PHYSICS_MODES(TriggerEnterTest);

}  // namespace
}  // namespace hl::physicstest
