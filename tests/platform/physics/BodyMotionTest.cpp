/*
 * Checks how rigid bodies move by stepping a scene a counted number of frames and comparing
 * transforms and velocities with values worked out by hand. A test builds its objects with the
 * kit's helpers or MakeBall, sets the body's fields, calls Step, then reads the result back from
 * the transform and the RigidBody. Tests that loop over cases reuse one scene, so each case
 * destroys its objects before the next is built. The tests pin exact step counts, so they depend
 * on one Step frame being one physics step.
 */
#include <cmath>

#include "PhysicsTestKit.h"

namespace hl::physicstest {
namespace {

using BodyMotionTest = PhysicsTest;
constexpr float kDt = 1.0f / 60.0f;

// A body whose colliders are all triggers is integrated without the solver; one with a solid
// collider is the solver's. Both must move alike.
GameObject* MakeBall(Scene& scene, bool solid, Vector3 at) {
    GameObject* go = scene.CreateGameObject(solid ? "Solid" : "Trigger");
    go->transform().SetPosition(at);
    auto* c = go->AddComponent<SphereCollider>();
    c->radius = 0.25f;
    // Apart from the name, this flag is the only difference between the two kinds of ball, so a
    // mismatch in a test points at the path that moved it.
    c->isTrigger = !solid;
    return go;
}

TEST_P(BodyMotionTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    GameObject* pusher = Make("Pusher", {-8, 0.5f, 0});
    Box(pusher, {1, 1, 1}, false);
    Body(pusher, true, /*gravity=*/true);
    GameObject* ball = Make("Ball", {0, 0.5f, 0});
    Sphere(ball, 0.5f, false);
    Body(ball, false);
    Step(40);  // long enough apart for the solver to forget the pusher
    EXPECT_EQ(pusher->transform().position(), Vector3(-8, 0.5f, 0)) << "gravity does not move it";

    // In at 15 units/s and on: the ball is pushed ahead, never passed through.
    for (int i = 0; i < 48; ++i) {
        // Computed from the index rather than added up; quarters are exact in a float, so the
        // EXPECT_EQ below can compare exactly. The last target is -8 + 0.25 * 48 = 4, well past
        // the ball's start at 0.
        const Vector3 to(-8 + 0.25f * static_cast<float>(i + 1), 0.5f, 0);
        pusher->transform().SetPosition(to);
        Step();
        EXPECT_EQ(pusher->transform().position(), to);
    }
    // Half the box plus the ball's radius puts touching centres 1.0 apart, so 0.8 allows 0.2 of
    // overlap but no passing through.
    EXPECT_GT(ball->transform().position().x, pusher->transform().position().x + 0.8f);
}

struct FallCase {
    bool solid;
    bool gravity;
    int subSteps;
    float drag;
};

using FallTest = PhysicsTest;

TEST_P(FallTest, DynamicBodiesFallByTheSameIntegrationAndWriteBack) {
    const FallCase cases[] = {{true, true, 1, 0},    {false, true, 1, 0},   {true, false, 1, 0},
                              {false, false, 1, 0},  {true, true, 4, 0},    {false, true, 4, 0},
                              {true, true, 2, 0.5f}, {false, true, 2, 0.5f}};
    for (const FallCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "solid " << c.solid << " gravity " << c.gravity
                                          << " subSteps " << c.subSteps << " drag " << c.drag);
        // The setting belongs to the world and outlives a case, so every row sets it, even those
        // that want 1.
        world().SetSubSteps(c.subSteps);
        GameObject* go = MakeBall(scene, c.solid, {1, 10, 2});
        RigidBody* rb = Body(go, false, c.gravity);
        rb->drag = c.drag;
        rb->velocity = {0, 1, 0};
        Step(30);
        // Drag, then gravity into the velocity, then the velocity into the position.
        float v = 1, y = 10;
        // With 4 substeps h is 1/240 and the loop runs 120 times, covering the same half second as
        // 30 steps of 1/60.
        const float h = kDt / static_cast<float>(c.subSteps);
        for (int i = 0; i < 30 * c.subSteps; ++i) {
            // The new velocity moves the body within the same substep, so the substep count shows
            // in the result. With gravity and no drag v ends at 1 - 9.81 * 0.5 = -3.905 either
            // way, but y ends near 9.233 with one substep and 9.263 with four, far more than the
            // tolerance.
            v = v * std::exp(-c.drag * h) + (c.gravity ? -9.81f : 0.0f) * h;
            y += v * h;
        }
        EXPECT_NEAR(go->transform().position().y, y, 2e-3f);
        EXPECT_NEAR(rb->velocity.y, v, 2e-3f);
        EXPECT_FLOAT_EQ(go->transform().position().x, 1);
        EXPECT_FLOAT_EQ(go->transform().position().z, 2);
        scene.DestroyImmediate(go);
    }
}

TEST_P(FallTest, WritingTheTransformOfADynamicBodyTeleportsItAndKeepsItsVelocity) {
    for (bool solid : {true, false}) {
        SCOPED_TRACE(solid ? "solid" : "trigger");
        GameObject* go = MakeBall(scene, solid, {0, 10, 0});
        RigidBody* rb = Body(go, false, true);
        Step(10);
        const float v = rb->velocity.y;
        // There must be a real speed to keep, or the check after the teleport would prove nothing.
        // Ten steps of gravity give about -1.635.
        ASSERT_LT(v, -1.0f);
        go->transform().SetPosition({5, 20, 0});
        Step();
        const float v1 = v - 9.81f * kDt;
        // Only one more step of gravity may be added. If the jump of about 10 units counted as
        // motion, the speed would be around 600 units/s.
        EXPECT_NEAR(rb->velocity.y, v1, 1e-3f);
        EXPECT_NEAR(go->transform().position().y, 20 + v1 * kDt, 1e-3f);
        EXPECT_NEAR(go->transform().position().x, 5, 1e-4f);
        scene.DestroyImmediate(go);
    }
}

TEST_P(FallTest, EachForceModeChangesTheVelocityAtTheNextStep) {
    struct Case {
        ForceMode mode;
        float dv;  // for 4 along x on a body of mass 2
    };
    // The modes differ in whether mass and step length count: the same 4 gives about 0.033, 0.067,
    // 2 and 4.
    const Case cases[] = {{ForceMode::Force, 4 / 2.0f * kDt},
                          {ForceMode::Acceleration, 4 * kDt},
                          {ForceMode::Impulse, 4 / 2.0f},
                          {ForceMode::VelocityChange, 4}};
    for (bool solid : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << (solid ? "solid " : "trigger ") << static_cast<int>(c.mode));
            GameObject* go = MakeBall(scene, solid, {0, 0, 0});
            RigidBody* rb = Body(go, false, false);
            rb->mass = 2;
            Step();
            rb->AddForce({4, 0, 0}, c.mode);
            EXPECT_EQ(rb->velocity.x, 0) << "nothing happens before the step";
            Step();
            EXPECT_NEAR(rb->velocity.x, c.dv, 1e-4f);
            // The step that applies the force also moves the body with the new velocity, so an
            // impulse already shows as 2 / 60 = 0.033.
            EXPECT_NEAR(go->transform().position().x, c.dv * kDt, 1e-5f);
            Step();
            EXPECT_NEAR(rb->velocity.x, c.dv, 1e-4f) << "a force acts for one step only";
            scene.DestroyImmediate(go);
        }
}

TEST_P(FallTest, KinematicBodiesIgnoreForcesAndVelocity) {
    GameObject* go = MakeBall(scene, true, {0, 0, 0});
    RigidBody* rb = Body(go, true, true);
    rb->AddForce({0, 100, 0}, ForceMode::VelocityChange);
    rb->SetVelocity({3, 0, 0});
    Step(5);
    EXPECT_EQ(go->transform().position(), Vector3(0, 0, 0));
    // The velocity set while kinematic was stored without moving the body. One dynamic step then
    // carries it 3 / 60 = 0.05 along x.
    rb->SetKinematic(false);
    rb->SetUseGravity(false);
    Step();
    EXPECT_NEAR(go->transform().position().x, 3 * kDt, 1e-5f)
        << "dynamic again, it keeps the velocity";
}

// A box dropped with its centre beyond the edge of a narrow pillar tips over about z.
TEST_P(BodyMotionTest, FrozenRotationAxesDoNotTurn) {
    struct Case {
        bool x, y, z;
        bool tips;
    };
    // The box's centre is 0.3 beyond the pillar's edge at x 0.1, so its weight turns it about z.
    // Freezing x and y must leave that free, while freezing z alone must stop it.
    const Case cases[] = {{false, false, false, true},
                          {true, true, false, true},
                          {false, false, true, false},
                          {true, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "freeze " << c.x << c.y << c.z);
        GameObject* pillar = Make("Pillar", {0, 0.5f, 0});
        Box(pillar, {0.2f, 1, 2}, false);
        GameObject* box = Make("Box", {0.4f, 1.55f, 0});
        Box(box, {1, 1, 1}, false);
        RigidBody* rb = Body(box, false, true);
        rb->SetFreezeRotation(c.x, c.y, c.z);
        Step(90);
        const Quaternion q = box->transform().rotation();
        // The w of a unit quaternion is the cosine of half the angle: 0.966 gives 2 * 15 = 30
        // degrees. The absolute value is needed because q and -q are the same rotation, and the
        // min keeps a w rounded just above 1 from making acos return NaN.
        const float degrees = 2 * std::acos(std::min(1.0f, std::fabs(q.w))) * math::kRad2Deg;
        if (c.tips)
            EXPECT_GT(degrees, 10.0f);
        else
            EXPECT_LT(degrees, 0.5f);
        scene.DestroyImmediate(box);
        scene.DestroyImmediate(pillar);
    }
}

HL_PHYSICS_MODES(BodyMotionTest);
HL_PHYSICS_MODES(FallTest);

}  // namespace
}  // namespace hl::physicstest
