/*
 * Starts tweens on scene objects and plain variables, advances the scene frame by frame with Step,
 * and compares what the tweens wrote with values worked out by hand. A second is 60 frames, so a
 * duration turns into an exact frame count and a check can be placed on the frame where a curve
 * peaks, lands or ends. Mid-course values are mostly compared with a tolerance, but end positions,
 * scales and numbers must match exactly.
 */
#include <algorithm>
#include <vector>

#include "TweenTestKit.h"
#include "platform/tween/TweenShapes.h"

namespace hl::tweentest {
namespace {

using TweenKindsTest = TweenTest;

TEST_F(TweenKindsTest, EveryKindReachesItsExactEndValueOnItsLastFrame) {
    // A moved, turned and scaled parent, so that world and local values differ.
    Transform& parent = Make("Parent");
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});

    Transform& move = Make("Move");
    Transform& local = Make("Local", &parent);
    Transform& rotate = Make("Rotate");
    Transform& localRotate = Make("LocalRotate", &parent);
    Transform& scale = Make("Scale", &parent);
    Transform& punch = Make("Punch");
    // Starting away from scale 1 tells a punch that returns to its own start from one that resets
    // the scale to 1.
    punch.SetLocalScale({1.5f, 1.5f, 1.5f});
    Transform& jump = Make("Jump");
    // Starts at height 1 and ends at 0, so landing on the start height would fail.
    jump.SetPosition({0, 1, 0});
    auto* tinted = scene.CreateGameObject("Tinted")->AddComponent<Tinted>();
    float real = 2;
    int whole = 0;

    int completions = 0;
    // All ten tweens share this counter, so it must read 10 once each has finished.
    const auto done = [&] { ++completions; };
    const float d = 0.5f;  // 30 frames
    Tween::Move(move, {1, 2, 3}, d).OnComplete(done);
    Tween::LocalMove(local, {1, 0, -1}, d).OnComplete(done);
    Tween::Rotate(rotate, {0, 90, 0}, d).OnComplete(done);
    Tween::LocalRotate(localRotate, {-90, 180, 0}, d).OnComplete(done);
    Tween::Scale(scale, {0.1f, 0.2f, 0.3f}, d).OnComplete(done);
    Tween::PunchScale(punch, {0.25f, 0.25f, 0.25f}, d, 10, 1).OnComplete(done);
    Tween::Jump(jump, {4, 0, 2}, 3, 2, d).OnComplete(done);
    Tween::ColorTo(*tinted, tinted->color, {1, 0.5f, 0.25f, 0}, d).OnComplete(done);
    Tween::Float(
        nullptr, [&] { return real; }, [&](float v) { real = v; }, -3, d)
        .OnComplete(done);
    // 20000001 is odd and above 2^24 = 16777216, where a float holds just even integers.
    // Interpolating in float would end on 20000000.
    Tween::Int(
        nullptr, [&] { return whole; }, [&](int v) { whole = v; }, 20000001, d)
        .OnComplete(done);

    // One frame short of the 30: nothing may complete early, and the move must not be at its
    // target yet.
    Step(29);
    EXPECT_EQ(completions, 0);
    EXPECT_NE(move.position(), Vector3(1, 2, 3));
    Step();
    EXPECT_EQ(completions, 10);
    EXPECT_EQ(move.position(), Vector3(1, 2, 3));
    EXPECT_EQ(local.localPosition(), Vector3(1, 0, -1));
    ExpectSameRotation(rotate.rotation(), math::Euler({0, 90, 0}));
    ExpectSameRotation(localRotate.localRotation(), math::Euler({-90, 180, 0}));
    EXPECT_EQ(scale.localScale(), Vector3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(punch.localScale(), Vector3(1.5f, 1.5f, 1.5f)) << "a punch ends where it began";
    EXPECT_EQ(jump.position(), Vector3(4, 0, 2));
    EXPECT_EQ(tinted->color, (Color{1, 0.5f, 0.25f, 0}));
    EXPECT_EQ(real, -3.0f);
    EXPECT_EQ(whole, 20000001) << "large integers stay exact";

    // Further frames must neither call the callbacks again nor find a finished tween still counted
    // by the manager.
    Step(5);
    EXPECT_EQ(completions, 10) << "OnComplete runs once";
    EXPECT_EQ(scene.System<TweenManager>().activeCount(), 0u);
}

TEST_F(TweenKindsTest, PunchSwingsOutBackPastTheStartAndSettles) {
    const Vector3 p(0.5f, 0.5f, 0.5f);
    // Four swings (vibrato 4 over 1 s) lasting 1, 2, 3 and 4 tenths: out to p, back to -0.75 p
    // (elasticity 1), out to 0.5 p, home.
    struct Sample {
        float t;
        float expected;
    };
    // The swings end at 0.1, 0.3, 0.6 and 1.0, the running sums of their lengths. With p.x = 0.5
    // the offsets there are 0.5, -0.75 * 0.5 = -0.375, 0.5 * 0.5 = 0.25 and 0. Halving the
    // elasticity halves just the swing back, to -0.1875.
    const Sample samples[] = {{0, 0}, {0.1f, 0.5f}, {0.3f, -0.375f}, {0.6f, 0.25f}, {1, 0}};
    for (const Sample& s : samples)
        EXPECT_NEAR(PunchOffset(p, 4, 1, 1, Ease::OutQuad, s.t).x, s.expected, 1e-4f) << s.t;
    // Elasticity scales the swing back; zero never goes below the start.
    EXPECT_NEAR(PunchOffset(p, 4, 0.5f, 1, Ease::OutQuad, 0.3f).x, -0.1875f, 1e-4f);
    for (float t = 0; t <= 1; t += 0.01f)
        EXPECT_GE(PunchOffset(p, 4, 0, 1, Ease::OutQuad, t).x, -1e-6f) << t;

    // The same curve on a transform, frame by frame.
    Transform& label = Make("Label");
    // The label starts at scale 1, so its scale is 1 plus the offset: at most 1.5 and at least 1 -
    // 0.375 = 0.625. The swings end on frames 6, 18, 36 and 60, so whole frames do hit the
    // extremes.
    Tween::PunchScale(label, p, 1, 4, 1);
    std::vector<float> xs;
    for (int i = 0; i < 60; ++i) {
        Step();
        xs.push_back(label.localScale().x);
    }
    const auto peak = std::max_element(xs.begin(), xs.end());
    EXPECT_NEAR(*peak, 1.5f, 1e-3f);
    // The peak falls on frame 6, which is index 5; the bound leaves one frame of slack.
    EXPECT_LE(peak - xs.begin(), 6) << "the strongest swing comes first";
    EXPECT_NEAR(*std::min_element(xs.begin(), xs.end()), 0.625f, 1e-3f);
    EXPECT_EQ(xs.back(), 1.0f);
}

TEST_F(TweenKindsTest, JumpArcsReachThePowerMidwayAndLandOnTheEnd) {
    Transform& rider = Make("Rider");
    // Three jumps of height 2 over 1.5 s (90 frames), linear so each jump lasts 30 frames.
    Tween::Jump(rider, {6, 0, 3}, 2, 3, 1.5f).SetEase(Ease::Linear);
    // One entry more than there are frames, so that the index is the frame number. Entry 0 is not
    // taken from the rider.
    std::vector<Vector3> at(91);
    for (int f = 1; f <= 90; ++f) {
        Step();
        at[f] = rider.position();
    }
    // Each jump takes 30 frames, so the peaks lie 15 frames into each: 15, 45 and 75.
    for (int mid : {15, 45, 75})
        EXPECT_NEAR(at[mid].y, 2.0f, 1e-3f) << "peak of the jump at " << mid;
    for (int land : {30, 60}) EXPECT_NEAR(at[land].y, 0.0f, 1e-3f) << "landing at " << land;
    const float highest =
        std::max_element(at.begin(), at.end(), [](auto& a, auto& b) { return a.y < b.y; })->y;
    // The power is a ceiling for the whole path, not just the height at the sampled peaks.
    EXPECT_LE(highest, 2.0f + 1e-4f);
    // Frame 45 is halfway: x is 6 / 2 = 3, z is 3 / 2 = 1.5, and y is at the top of the second
    // jump.
    ExpectNear(at[45], {3, 2, 1.5f}, 1e-3f);
    EXPECT_EQ(at[90], Vector3(6, 0, 3));

    // From a height, with the default ease: still exact at the end.
    rider.SetPosition({0, 5, 0});
    // Starts at height 5 and ends at 1, so the arc has to be combined with a drop. 0.7 s is 42
    // frames.
    Tween::Jump(rider, {1, 1, 1}, 3, 1, 0.7f);
    Step(42);
    EXPECT_EQ(rider.position(), Vector3(1, 1, 1));
}

TEST_F(TweenKindsTest, FastRotationTakesTheShortWayAndLiteralFollowsTheAngles) {
    Transform& a = Make("A");
    // From 350 to 10 the short way is 20 degrees, so halfway it faces 0. Turning through the plain
    // difference of -340 would face 180 there.
    a.SetEulerAngles({0, 350, 0});
    Tween::Rotate(a, {0, 10, 0}, 1).SetEase(Ease::Linear);  // 20 degrees through 0
    Transform& b = Make("B");
    // 270 is reached by turning -90, so halfway it stands at -45, which is 315.
    Tween::Rotate(b, {0, 270, 0}, 1).SetEase(Ease::Linear);  // 90 degrees the other way
    Transform& c = Make("C");
    Tween::Rotate(c, {0, 720, 0}, 1, RotateMode::Literal).SetEase(Ease::Linear);  // two turns
    // The literal turn covers 12 degrees a frame: 180 at frame 15, 360 at 30 and 540 at 45. It has
    // to be checked at the quarters, because at the half and at the end two full turns look like
    // no turn at all.
    Step(15);
    ExpectSameRotation(c.rotation(), math::Euler({0, 180, 0}));
    Step(15);
    ExpectSameRotation(a.rotation(), math::Identity());
    ExpectSameRotation(b.rotation(), math::Euler({0, 315, 0}));
    ExpectSameRotation(c.rotation(), math::Identity());
    Step(15);
    ExpectSameRotation(c.rotation(), math::Euler({0, 180, 0}));
    Step(15);
    ExpectSameRotation(a.rotation(), math::Euler({0, 10, 0}));
    ExpectSameRotation(b.rotation(), math::Euler({0, 270, 0}));
}

TEST_F(TweenKindsTest, IntegerTweensRoundAndMoveStepByStep) {
    // Starts at a value the tween never shows, so a setter that was not called can't pass for a 0.
    int shown = -1;
    std::vector<int> seen;
    // The getter keeps returning 0, so progress has to come from the elapsed time and not from
    // reading back the last value set.
    Tween::Int(
        nullptr, [&] { return 0; },
        [&](int v) {
            shown = v;
            seen.push_back(v);
        },
        10, 1)
        .SetEase(Ease::Linear);
    Step(14);
    EXPECT_EQ(shown, 2);  // 2.33
    // Frame 16 gives 10 * 16 / 60 = 2.67, which tells rounding from cutting off: the latter would
    // still show 2.
    Step(2);
    EXPECT_EQ(shown, 3);  // 2.67
    Step(44);
    EXPECT_EQ(shown, 10);
    // Equal neighbours count as sorted, so repeated values are fine, but a step back is not.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

}  // namespace
}  // namespace hl::tweentest
