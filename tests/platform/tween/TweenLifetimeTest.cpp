/*
 * Checks when a tween begins, ends and lets go of its target, by stepping a scene and comparing
 * values and callback counts with frame arithmetic. At 60 frames per second 0.1 s is 6 frames, and
 * the expected numbers follow from that. A tween is then stopped or queried through its handle,
 * its target or its scene. Callbacks write to the test's locals by reference, so those must
 * outlive the last step.
 */
#include <vector>

#include "TweenTestKit.h"

namespace hl::tweentest {
namespace {

using TweenLifetimeTest = TweenTest;

TEST_F(TweenLifetimeTest, DelayedTweenStartsFromTheValueAfterItsDelayAndEndsOnTime) {
    Transform& box = Make("Box");
    uint64_t endFrame = 0;
    Tween::Move(box, {10, 0, 0}, 0.3f).SetDelay(0.1f).SetEase(Ease::Linear).OnComplete([&] {
        endFrame = Time::frameCount;
    });
    Step(3);
    EXPECT_EQ(box.position(), Vector3(0)) << "nothing moves during the delay";
    // The start value is read when the delay ends, not when the tween is made: halfway from 4 to
    // 10 is 7, while a start captured at creation would give 5.
    box.SetPosition({4, 0, 0});  // moved by someone else before the tween begins
    Step(12);                    // 0.25 s: halfway through the tween
    ExpectNear(box.position(), {7, 0, 0});
    Step(8);
    EXPECT_EQ(endFrame, 0u);
    Step();
    EXPECT_EQ(endFrame, 24u) << "0.1 s + 0.3 s at 60 frames per second";
    EXPECT_EQ(box.position(), Vector3(10, 0, 0));
}

TEST_F(TweenLifetimeTest, ATweenStartedOnCompletionContinuesFromTheEndOfTheFirst) {
    Transform& truck = Make("Truck");
    Tween::Move(truck, {0, 0, 6}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        // Started on frame 30, this tween reads z = 6 as its start and first moves on the next
        // frame. After 15 of its 30 frames x is 3; an extra advance in frame 30 would give 3.2.
        Tween::Move(truck, {6, 0, 6}, 0.5f).SetEase(Ease::Linear);
    });
    Step(30);
    EXPECT_EQ(truck.position(), Vector3(0, 0, 6));
    Step(15);
    ExpectNear(truck.position(), {3, 0, 6});
    Step(15);
    EXPECT_EQ(truck.position(), Vector3(6, 0, 6));
}

TEST_F(TweenLifetimeTest, KillLeavesTheValueOrCompletesIt) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    int updates = 0, completions = 0;
    TweenHandle ha =
        Tween::Move(a, {6, 0, 0}, 1).SetEase(Ease::Linear).OnUpdate([&] { ++updates; });
    TweenHandle hb = Tween::Scale(b, {3, 3, 3}, 1).OnComplete([&] { ++completions; });
    Step(30);
    ASSERT_EQ(updates, 30);

    // A plain Kill keeps the value reached, 30/60 of 6; Kill(true) jumps to the end value and runs
    // OnComplete before it returns.
    EXPECT_TRUE(ha.Kill());
    ExpectNear(a.position(), {3, 0, 0});
    EXPECT_FALSE(ha.IsActive());
    EXPECT_TRUE(hb.Kill(true));
    EXPECT_EQ(b.localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(hb.Kill(true)) << "a finished tween is not completed twice";
    // 30 + 40 frames go past the 1 s either tween would have lasted, so one still running would
    // show here.
    Step(40);
    EXPECT_EQ(updates, 30);
    ExpectNear(a.position(), {3, 0, 0});
    EXPECT_EQ(completions, 1);

    // A tween still in its delay completes to its end value too.
    TweenHandle late = Tween::Move(a, {0, 9, 0}, 1).SetDelay(5);
    Step();
    late.Kill(true);
    EXPECT_EQ(a.position(), Vector3(0, 9, 0));
}

TEST_F(TweenLifetimeTest, KillByTargetEndsOnlyThatTargetsTweensAndCountsThem) {
    Transform& label = Make("Label");
    Transform& other = Make("Other");
    int completions = 0;
    const auto done = [&] { ++completions; };
    Tween::Scale(label, {2, 2, 2}, 1).OnComplete(done);
    Tween::Move(label, {0, 1, 0}, 1).SetDelay(0.5f).OnComplete(done);
    TweenHandle keep = Tween::Move(other, {1, 0, 0}, 1);
    float v = 0;
    // The target here is the GameObject, not its Transform, so killing by &label must leave this
    // tween for the last line to count.
    Tween::Float(
        label.gameObject(), [&] { return v; }, [&](float x) { v = x; }, 1, 1);
    Step(10);

    // Ten frames are 0.17 s, so the move is still in its 0.5 s delay and counts all the same.
    EXPECT_EQ(Tween::Kill(&label), 2) << "the tween on the label's object is not on the label";
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(keep.IsActive());
    EXPECT_EQ(Tween::Kill(&label), 0);

    Tween::Scale(label, {2, 2, 2}, 1).OnComplete(done);
    Tween::Move(label, {0, 1, 0}, 1).SetDelay(0.5f).OnComplete(done);
    // No frame has passed since these two were made: completing must work on tweens that were
    // never stepped.
    EXPECT_EQ(Tween::Kill(&label, true), 2);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(label.localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(label.position(), Vector3(0, 1, 0));
    EXPECT_EQ(Tween::Kill(label.gameObject()), 1);
}

TEST_F(TweenLifetimeTest, DestroyedTargetStopsTheTweenWithoutTouchingItOrCallingBack) {
    GameObject* zombie = scene.CreateGameObject("Zombie");
    auto* body = scene.CreateGameObject("Body")->AddComponent<Tinted>();
    int calls = 0;
    const auto call = [&] { ++calls; };
    TweenHandle move =
        Tween::Move(zombie->transform(), {5, 0, 0}, 1).OnUpdate(call).OnComplete(call);
    TweenHandle flash =
        Tween::ColorTo(*body, body->color, {1, 1, 1, 1}, 1).OnUpdate(call).OnComplete(call);
    float speed = 0;
    int sets = 0;
    Tween::Float(
        zombie, [&] { return speed; },
        [&](float s) {
            speed = s;
            ++sets;
        },
        9, 1);
    Step(5);
    scene.DestroyImmediate(body);  // the colour it owned is freed memory now
    scene.Destroy(zombie);         // gone at the end of the next frame
    Step();
    // The zombie lives until the end of that frame, so its tweens may still have called back
    // during it; the baseline has to be taken afterwards.
    const int callsBefore = calls;
    const int setsBefore = sets;
    Step(70);
    EXPECT_EQ(calls, callsBefore);
    EXPECT_EQ(sets, setsBefore);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(flash.IsActive());
    EXPECT_FALSE(move.Kill(true));
    // The float tween's handle was not kept, so this count is what shows that it ended too.
    EXPECT_EQ(scene.System<TweenManager>().activeCount(), 0u);
}

TEST_F(TweenLifetimeTest, CallbacksMayKillAndStartTweens) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    Transform& c = Make("C");
    int aUpdates = 0, aCompletions = 0, bUpdates = 0, cCompletions = 0;

    // A kills itself in its third update: no more updates, no completion.
    TweenHandle ha;
    // The handle is declared first so that the callback can capture it by reference; it is
    // assigned before the first update runs.
    ha = Tween::Move(a, {1, 0, 0}, 1)
             .OnUpdate([&] {
                 if (++aUpdates == 3) ha.Kill();
             })
             .OnComplete([&] { ++aCompletions; });
    // B is killed from C's completion, C restarts itself on its own target: the punch-label
    // pattern of stopping a target's tweens and starting a new one.
    TweenHandle hb = Tween::Move(b, {1, 0, 0}, 2).OnUpdate([&] { ++bUpdates; });
    std::function<void()> restart;
    // Each scale takes 6 frames. Completions 1 and 2 start scales to 2 and 3, and the third ends
    // the chain at 3. B dies in the first completion, after its own update of frame 6, hence 6
    // updates.
    restart = [&] {
        ++cCompletions;
        hb.Kill();
        EXPECT_EQ(Tween::Kill(&c), 0) << "a completing tween is no longer counted";
        if (cCompletions < 3) Tween::Scale(c, Vector3(1 + cCompletions), 0.1f).OnComplete(restart);
    };
    Tween::Scale(c, {5, 5, 5}, 0.1f).OnComplete(restart);
    // D completes itself through its target from its update.
    Transform& d = Make("D");
    int dCompletions = 0;
    // The kill comes from inside the tween's own update, so completion must not run again once
    // that update returns.
    Tween::Move(d, {0, 0, 4}, 1).OnUpdate([&] { Tween::Kill(&d, true); }).OnComplete([&] {
        ++dCompletions;
    });

    Step(60);
    EXPECT_EQ(aUpdates, 3);
    EXPECT_EQ(aCompletions, 0);
    EXPECT_EQ(bUpdates, 6);
    EXPECT_EQ(cCompletions, 3);
    EXPECT_EQ(c.localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(dCompletions, 1);
    EXPECT_EQ(d.position(), Vector3(0, 0, 4));
}

TEST_F(TweenLifetimeTest, TimeScaleStopsScaledTweensButNotTheOthers) {
    Transform& world = Make("World");
    Transform& ui = Make("Ui");
    Tween::Move(world, {1, 0, 0}, 0.5f);
    bool uiDone = false;
    Tween::Scale(ui, {2, 2, 2}, 0.5f).SetIgnoreTimeScale().OnComplete([&] { uiDone = true; });
    Time::timeScale = 0;
    Step(30);
    EXPECT_TRUE(uiDone);
    EXPECT_EQ(world.position(), Vector3(0));
    Time::timeScale = 2;
    // 15 frames at double speed are 0.5 s of scaled time, the whole tween; the 30 stopped frames
    // added nothing.
    Step(15);
    EXPECT_EQ(world.position(), Vector3(1, 0, 0));
}

TEST_F(TweenLifetimeTest, HandlesTellWhetherTheirTweenRuns) {
    EXPECT_FALSE(TweenHandle().IsActive());
    EXPECT_FALSE(TweenHandle().Kill());
    Transform& t = Make("T");
    TweenHandle first = Tween::Move(t, {1, 0, 0}, 0.1f).SetDelay(0.1f);
    EXPECT_TRUE(first.IsActive()) << "waiting for its delay";
    Step(7);
    EXPECT_TRUE(first.IsActive());
    Step(5);
    EXPECT_FALSE(first.IsActive());

    // A new tween may take the old one's slot; the old handle must not reach it.
    TweenHandle second = Tween::Move(t, {2, 0, 0}, 1);
    EXPECT_FALSE(first.Kill());
    EXPECT_TRUE(second.IsActive());
    // If the 3 s delay reached the second tween, it could not arrive at 2 within the next 60
    // frames.
    first.SetDelay(3).OnComplete([] { FAIL() << "a stale handle configured a live tween"; });
    Step(60);
    EXPECT_EQ(t.position(), Vector3(2, 0, 0));
}

TEST_F(TweenLifetimeTest, DelayedCallFiresOnceAfterItsDelay) {
    uint64_t firedAt = 0;
    int fired = 0;
    Tween::DelayedCall(nullptr, 0.25f, [&] {
        ++fired;
        firedAt = Time::frameCount;
    });
    TweenHandle cancelled = Tween::DelayedCall(nullptr, 0.25f, [&] { ++fired; });
    cancelled.Kill();
    // 0.25 s is 15 frames; the other 15 leave room for a wrong second call to show.
    Step(30);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(firedAt, 15u);
}

TEST_F(TweenLifetimeTest, SceneClearDropsEveryTween) {
    float v = 0;
    int calls = 0;
    // With a null target there is no object whose destruction could end this tween, so Clear
    // itself has to drop it.
    TweenHandle h = Tween::Float(
                        nullptr, [&] { return v; }, [&](float x) { v = x; }, 1, 1)
                        .OnComplete([&] { ++calls; });
    Tween::Move(Make("T"), {1, 0, 0}, 1).OnComplete([&] { ++calls; });
    Step(10);
    const float before = v;
    scene.Clear();
    EXPECT_FALSE(h.IsActive());
    Step(70);
    EXPECT_EQ(v, before);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenLifetimeTest, HandlesOutliveTheirScene) {
    TweenHandle h;
    {
        Scene other;
        h = Tween::Move(other.CreateGameObject("T")->transform(), {1, 0, 0}, 1);
        EXPECT_TRUE(h.IsActive());
    }
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(h.Kill(true));
}

}  // namespace
}  // namespace hl::tweentest
