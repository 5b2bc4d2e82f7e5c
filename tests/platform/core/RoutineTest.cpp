/*
 * Checks when routines, coroutines run by a component, start, resume and stop. A test starts one
 * through the Runner component, advances the scene with Step, then looks at the recorded trace or
 * flags and at the handle. The first pass runs inside StartRoutine, before any Step, so frame
 * counts in the expected traces depend on how many steps came before the start.
 */
#include "CoreTestKit.h"

namespace hl::coretest {
namespace {

class Runner : public Component {
public:
    std::vector<std::string> trace;
    RoutineHandle fireCor;
    Routine Sequence(float wait) {
        trace.push_back("begin@" + std::to_string(Time::frameCount));
        co_await NextFrame();
        trace.push_back("next@" + std::to_string(Time::frameCount));
        co_await Wait(wait);
        trace.push_back("waited@" + std::to_string(Time::frameCount));
    }
    Routine Forever() {
        for (;;) {
            trace.push_back("tick");
            co_await NextFrame();
        }
    }
    // StopAllRoutines is called from inside the routine that it stops. The body still runs on to
    // its next co_await and is never resumed from there.
    Routine StopsItself() {
        trace.push_back("before");
        StopAllRoutines();
        co_await NextFrame();
        trace.push_back("after");  // never reached
    }
    // Hiding the object stops its routines, this one included, so the first wait is also the last
    // line reached.
    Routine HidesItsObject() {
        trace.push_back("hide");
        gameObject()->SetActive(false);
        co_await NextFrame();
        trace.push_back("never");
    }
};

using RoutineTest = CoreTest;

TEST_F(RoutineTest, FirstPassRunsInsideStartAndWaitsResumeInLaterFrames) {
    GameObject* go = scene.CreateGameObject("Go");
    auto* r = go->AddComponent<Runner>();
    Step();  // frame 1
    RoutineHandle h = r->StartRoutine(r->Sequence(0.5f));
    EXPECT_EQ(r->trace, (std::vector<std::string>{"begin@1"})) << "ran to its first wait at once";
    EXPECT_TRUE(h.IsRunning());
    Step();  // frame 2
    EXPECT_EQ(r->trace.back(), "next@2");
    // These steps reach frame 31, which is 29/60 s into a wait of 30/60 s, so the routine must
    // still be running.
    Step(29);
    EXPECT_TRUE(h.IsRunning());
    Step();  // 30 frames of 1/60 s after frame 2
    EXPECT_EQ(r->trace.back(), "waited@32");
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, APauseHoldsEveryWaitButRealtimeOnes) {
    GameObject* go = scene.CreateGameObject("Go");
    auto* r = go->AddComponent<Runner>();
    bool scaled = false, real = false, frame = false, until = false;
    // The routines are static functions with reference parameters, since a coroutine keeps its
    // parameters but not the captures of a lambda. The flags must outlive the routines that write
    // them.
    struct Waits {
        static Routine Scaled(bool& flag) {
            co_await Wait(0.1f);
            flag = true;
        }
        static Routine Real(bool& flag) {
            co_await WaitRealtime(0.1f);
            flag = true;
        }
        static Routine Frame(bool& flag) {
            co_await NextFrame();
            flag = true;
        }
        static Routine Until(bool& flag) {
            co_await WaitUntil([] { return true; });
            flag = true;
        }
    };
    Time::timeScale = 0;
    r->StartRoutine(Waits::Scaled(scaled));
    r->StartRoutine(Waits::Real(real));
    r->StartRoutine(Waits::Frame(frame));
    r->StartRoutine(Waits::Until(until));
    // Ten frames of 1/60 s are about 0.17 s of real time, past the 0.1 s wait, while scaled time
    // stands still. Even the condition that is already true is held.
    Step(10);
    EXPECT_FALSE(scaled);
    EXPECT_FALSE(frame);
    EXPECT_FALSE(until);
    EXPECT_TRUE(real);
    Time::timeScale = 1;
    Step(1);
    EXPECT_TRUE(frame);
    EXPECT_TRUE(until);
    // With the step before, six frames of 1/60 s make up the 0.1 s of scaled time.
    Step(5);
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, DeactivationAndDestructionStopRoutinesButDisablingDoesNot) {
    GameObject* go = scene.CreateGameObject("Go");
    auto* r = go->AddComponent<Runner>();
    RoutineHandle h = r->StartRoutine(r->Forever());
    Step(2);
    r->SetEnabled(false);
    Step(1);
    EXPECT_TRUE(h.IsRunning()) << "a disabled component keeps its routines";
    // One tick inside StartRoutine, two from Step(2) and one while disabled make 4.
    EXPECT_EQ(r->trace.size(), 4u);
    go->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    go->SetActive(true);
    Step(3);
    // Showing the object again does not revive a stopped routine, so the count stays at 4.
    EXPECT_EQ(r->trace.size(), 4u);

    RoutineHandle h2 = r->StartRoutine(r->Forever());
    scene.Destroy(go);
    Step();
    EXPECT_FALSE(h2.IsRunning());
}

TEST_F(RoutineTest, RoutinesOnHiddenObjectsNeverStart) {
    GameObject* go = scene.CreateGameObject("Go");
    auto* r = go->AddComponent<Runner>();
    go->SetActive(false);
    RoutineHandle h = r->StartRoutine(r->Forever());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(r->trace.empty());
}

TEST_F(RoutineTest, ARoutineMayStopItselfOrHideItsObject) {
    GameObject* go = scene.CreateGameObject("Go");
    auto* r = go->AddComponent<Runner>();
    r->fireCor = r->StartRoutine(r->StopsItself());
    // The routine stopped itself before StartRoutine returned, so the handle is already finished
    // when it is first stored.
    EXPECT_FALSE(r->fireCor.IsRunning());
    RoutineHandle h = r->StartRoutine(r->HidesItsObject());
    EXPECT_FALSE(h.IsRunning());
    go->SetActive(true);
    // These frames would let a routine that was only paused add "after" or "never" to the trace.
    Step(3);
    EXPECT_EQ(r->trace, (std::vector<std::string>{"before", "hide"}));
}

TEST_F(RoutineTest, WaitUntilIsCheckedEveryFrame) {
    GameObject* go = scene.CreateGameObject("Go");
    auto* r = go->AddComponent<Runner>();
    bool gate = false, passed = false;
    struct U {
        static Routine Run(bool& g, bool& p) {
            co_await WaitUntil([&g] { return g; });
            p = true;
        }
    };
    r->StartRoutine(U::Run(gate, passed));
    Step(5);
    EXPECT_FALSE(passed);
    gate = true;
    Step();
    EXPECT_TRUE(passed);
}

}  // namespace
}  // namespace hl::coretest
