/*
 * Plays small keyframe clips on a needle and checks the pose, the clip time and the events they
 * fire. The scene is loaded from JSON and time moves in two ways: Advance drives the player
 * directly by an exact amount, while Step runs whole frames of the scene. Events call a counter on
 * a separate object, so the number of hits tells how often playback passed them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestKit.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/RectTransform.h"

namespace hl::uitest {
namespace {

// A needle that swings between 40 and -40 degrees once a second, with an event a quarter of
// the way, and a one-shot "Grow" that doubles its scale and slides a child, with an event at
// its end. The clips come after the needle's own child, as a layout would put them.
constexpr const char* kScene = R"({"objects": [
  {"name": "C", "components": {"Canvas": {}}, "children": [
    {"name": "Needle", "components": {"RectTransform": {}, "AnimationPlayer": {}}, "children": [
      {"name": "Tip", "components": {"RectTransform": {}}},
      {"name": "Swing", "components": {"AnimationClip": {"length": 1, "loop": true}}, "children": [
        {"name": "z", "components": {"AnimationTrack": {"property": "LocalEulerAngles",
           "keys": [[0, 0, 0, 40], [0.5, 0, 0, -40], [1, 0, 0, 40]]}}},
        {"name": "tick", "components": {"AnimationEvent": {"time": 0.25,
           "calls": [{"object": "Target", "component": "UiCounter", "method": "Hit"}]}}}]},
      {"name": "Grow", "components": {"AnimationClip": {}}, "children": [
        {"name": "s", "components": {"AnimationTrack": {"property": "LocalScale",
           "keys": [[0, 1, 1, 1], [0.5, 2, 2, 2]]}}},
        {"name": "slide", "components": {"AnimationTrack": {"target": "Tip",
           "property": "AnchoredPosition", "keys": [[0, 0, 0, 0], [0.5, 100, 50, 0]]}}},
        {"name": "done", "components": {"AnimationEvent": {"time": 0.5,
           "calls": [{"object": "Target", "component": "UiCounter", "method": "Hit"}]}}}]}]}]},
  {"name": "Target", "components": {"UiCounter": {}}}
]})";

class AnimationPlayerTest : public UiFixture {
  protected:
    // The base SetUp has to run first, since Load and Step work on what the fixture provides.
    // ASSERT_TRUE leaves SetUp at once if the scene does not load.
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(Load(kScene));
        Step();
    }
    AnimationPlayer& player() { return Comp<AnimationPlayer>("C/Needle"); }
    // The needle's angle about z in (-180, 180].
    float angle() {
        // Brings an angle given as 0 to 360 into the signed range of the keys: 320 becomes -40.
        float z = Get("C/Needle")->transform().localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    int hits() { return Comp<Counter>("Target").hits; }
};

TEST_F(AnimationPlayerTest, SamplesKeyframesAndLoops) {
    player().Play("Swing");
    EXPECT_NEAR(angle(), 40, 1e-3f) << "the first pose at once";
    const struct {
        float advance;
        float angle;
    } samples[] = {{0.125f, 20}, {0.375f, -40}, {0.25f, 0}, {0.25f, 40}, {0.375f, -20}};
    // The advances add up to clip times 0.125, 0.5, 0.75, 1 and 1.375. The needle turns 160
    // degrees per second, so 0.125 s gives 40 - 20 = 20; the last wraps to 0.375 and gives 40 - 60
    // = -20.
    for (const auto& s : samples) {
        player().Advance(s.advance);
        EXPECT_NEAR(angle(), s.angle, 1e-3f) << "at clip time " << player().time;
    }
    EXPECT_NEAR(player().time, 0.375f, 1e-5f);
    EXPECT_TRUE(player().isPlaying);
}

TEST_F(AnimationPlayerTest, EventsFireOncePerPass) {
    player().Play("Swing");
    Step(150);  // 2.5 s: passes the event at 0.25, 1.25 and 2.25
    EXPECT_EQ(hits(), 3);
    // From 2.5 s to 5.5 s the event is passed at 3.25, 4.25 and 5.25, so 3 more hits make 6.
    player().Advance(3);  // one long frame still counts every pass
    EXPECT_EQ(hits(), 6);

    player().Play("Grow");
    Step(60);
    EXPECT_FALSE(player().isPlaying) << "a one-shot clip stops at its end";
    EXPECT_EQ(hits(), 7) << "its event at the very end fires once";
    EXPECT_FLOAT_EQ(Get("C/Needle")->transform().localScale().x, 2);
    EXPECT_EQ(Comp<RectTransform>("C/Needle/Tip").anchoredPosition, Vector2(100, 50));
}

TEST_F(AnimationPlayerTest, DisablingPausesAndEnablingResumes) {
    player().Play("Swing");
    Step(6);
    player().SetEnabled(false);
    // Six frames put the clip at 0.1 s. The 30 disabled frames must not be caught up later, so
    // after 6 more it stands at 0.2 s, still well short of the loop's end.
    const float time = player().time, a = angle();
    Step(30);
    EXPECT_EQ(player().time, time);
    EXPECT_EQ(angle(), a);
    player().SetEnabled(true);
    Step(6);
    EXPECT_NEAR(player().time, time + 0.1f, 1e-4f);

    player().Stop();
    Step(6);
    EXPECT_NEAR(player().time, time + 0.1f, 1e-4f) << "stopped: the pose stays";
    // No clip has this name: the call must leave the player stopped.
    player().Play("Nothing");
    EXPECT_FALSE(player().isPlaying);
}

TEST_F(UiFixture, PlayOnStartStartsTheClipWhenTheObjectIsFirstShown) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "N", "active": false,
      "components": {"AnimationPlayer": {"playOnStart": "Spin"}}, "children": [
        {"name": "Spin", "components": {"AnimationClip": {"length": 4, "loop": true}}, "children": [
          {"name": "z", "components": {"AnimationTrack": {"property": "LocalEulerAngles",
             "keys": [[0, 0, 0, 0], [4, 0, 0, 360]]}}}]}]}]})"));
    Step(10);
    auto& p = *Get("N")->GetComponent<AnimationPlayer>();
    EXPECT_FALSE(p.isPlaying);
    Get("N")->SetActive(true);
    Step(60);
    EXPECT_TRUE(p.isPlaying);
    EXPECT_EQ(p.clip, "Spin");
    // One second of a 4 s turn is 90 degrees. A frame is 1.5 degrees, so the tolerance of 1 would
    // not hide a frame lost at the start. The keys 0 and 360 are the same orientation, so the
    // angles themselves must be interpolated.
    EXPECT_NEAR(Get("N")->transform().localEulerAngles().z, 90, 1.0f);
}

}  // namespace
}  // namespace hl::uitest
