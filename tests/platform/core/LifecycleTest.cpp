/*
 * Drives a Scene frame by frame and reads the shared log to see when components wake, start,
 * update and are destroyed. The callbacks append to that log as they run, so the order of entries
 * is the order of calls. A Step lasts 1/60 s, and the delays in the tests are counted in such
 * frames. Several tests clear the log midway, so that what they compare holds only the frames of
 * interest.
 */
#include "CoreTestKit.h"

namespace hl::coretest {
namespace {

using LifecycleTest = CoreTest;

TEST_F(LifecycleTest, LoadedSceneWakesEverythingBeforeAnyStartAndStartsByExecutionOrder) {
    // Between BeginLoad and EndLoad no callback runs, so the labels are set before the first Awake
    // and the entries carry them instead of the object names.
    scene.BeginLoad();
    GameObject* a = scene.CreateGameObject("A");
    AddRecorder(a, "a");
    GameObject* b = scene.CreateGameObject("B");
    auto* early = b->AddComponent<EarlyRecorder>();
    early->label = "early";
    GameObject* c = scene.CreateGameObject("C", &a->transform());
    AddRecorder(c, "c");
    EXPECT_TRUE(Log().empty()) << "nothing wakes while the scene is loading";
    scene.EndLoad();

    // Waking walks the hierarchy depth first: c, a child of A, comes before B's component although
    // it was made later. The order of -100 does not matter here, only for Start.
    EXPECT_EQ(Log(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "c.Awake", "c.OnEnable",
                                               "early.Awake", "early.OnEnable"}));
    Log().clear();
    Step();
    // The early type starts first although it was created later; Start precedes every Update.
    EXPECT_EQ(Only(".Start"), (std::vector<std::string>{"early.Start", "a.Start", "c.Start"}));
    EXPECT_LT(IndexOf("c.Start"), IndexOf("a.Update"));
    Step();
    EXPECT_EQ(Only(".Start").size(), 3u) << "Start runs once";
}

TEST_F(LifecycleTest, HiddenObjectWakesWhenFirstShownAndStartsOnlyThen) {
    GameObject* parent = scene.CreateGameObject("Parent");
    parent->SetActive(false);
    GameObject* child = scene.CreateGameObject("Child", &parent->transform());
    // Under a hidden parent AddComponent does not wake the component, so its label is in place by
    // the first Awake.
    Recorder* r = AddRecorder(child, "child");
    Step(3);
    EXPECT_TRUE(Log().empty());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(Log(), (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    Step();
    EXPECT_EQ(Only(".Start").size(), 1u);
    EXPECT_EQ(r->updates, 1);

    Log().clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Log(), (std::vector<std::string>{"child.OnDisable", "child.OnEnable"}))
        << "Awake runs only at the first activation";
}

TEST_F(LifecycleTest, DisabledComponentIsWokenButNeitherEnabledNorUpdated) {
    scene.BeginLoad();
    GameObject* go = scene.CreateGameObject("r");
    Recorder* r = AddRecorder(go, "r");
    r->SetEnabled(false);
    scene.EndLoad();
    Step(2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"r.Awake"}));
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(Log(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(LifecycleTest, AddComponentOnActiveObjectWakesAtOnceAndStartsNextFrame) {
    // The object is named like the label because Awake runs inside AddComponent, before the label
    // is set, and falls back on the object's name.
    GameObject* go = scene.CreateGameObject("r");
    Recorder* r = AddRecorder(go, "r");
    EXPECT_EQ(Log(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    EXPECT_EQ(r->updates, 0);
    Step();
    EXPECT_EQ(r->updates, 1);
}

class Cloner : public Component {
public:
    ObjectRef<GameObject> source;
    ObjectRef<GameObject> made;
    void Update() override {
        // Guarded by the reference, so one clone is made while it lives; the log entry comes after
        // it, which shows whether Awake ran within the call.
        if (!made) made = scene()->Instantiate(*source);
        Log().push_back("cloner.Update");
    }
    Scene* scene() { return gameObject()->scene(); }
};

TEST_F(LifecycleTest, CloneWakesInsideInstantiateAndStartsBeforeItsNextUpdate) {
    Scene assets(true);
    GameObject* tmpl = assets.CreateGameObject("Tmpl");
    tmpl->AddComponent<Recorder>()->label = "clone";
    EXPECT_TRUE(Log().empty()) << "a template never wakes";

    GameObject* host = scene.CreateGameObject("Host");
    auto* cloner = host->AddComponent<Cloner>();
    cloner->source = tmpl;
    Step();  // Cloner.Update instantiates during this frame
    ASSERT_TRUE(cloner->made);
    const int awake = IndexOf("clone.Awake");
    // IndexOf gives -1 for a missing entry, which would pass the comparison below, so presence is
    // checked first.
    ASSERT_GE(awake, 0);
    EXPECT_LT(awake, IndexOf("cloner.Update")) << "Awake ran inside Instantiate";
    EXPECT_EQ(IndexOf("clone.Start"), -1) << "no Start in the frame of creation";
    Step();
    EXPECT_LT(IndexOf("clone.Start"), IndexOf("clone.Update"));
}

TEST_F(LifecycleTest, DestroyedObjectGoesWithItsSubtreeAndItsRefsReadNullTheSameFrame) {
    GameObject* root = scene.CreateGameObject("Root");
    GameObject* child = scene.CreateGameObject("Child", &root->transform());
    AddRecorder(root, "root");
    Recorder* cr = AddRecorder(child, "child");
    ObjectRef<GameObject> rootRef = root;
    ObjectRef<Recorder> childRef = cr;
    Step();
    Log().clear();

    scene.Destroy(root);
    EXPECT_TRUE(rootRef) << "destruction waits for the end of the frame";
    Step();
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(scene.objectCount(), 0u);
    // Both objects still update in the frame that destroys them; those entries are dropped to
    // leave the teardown, where the whole subtree is disabled before its first OnDestroy.
    std::erase_if(Log(), [](const std::string& e) { return e.ends_with(".Update"); });
    EXPECT_EQ(Log(), (std::vector<std::string>{"root.OnDisable", "child.OnDisable", "root.OnDestroy",
                                               "child.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyAndDestroyOfAComponentAlone) {
    GameObject* go = scene.CreateGameObject("Go");
    Recorder* r = AddRecorder(go, "r");
    ObjectRef<GameObject> ref = go;
    ObjectRef<Recorder> rref = r;
    scene.Destroy(go, 0.5f);
    // 0.5 s is 30 frames of 1/60 s: after 29 frames 0.483 s have passed and the object must still
    // be there.
    Step(29);
    EXPECT_TRUE(ref);
    Step(1);
    EXPECT_FALSE(ref) << "gone after 30 frames of 1/60 s";

    GameObject* keep = scene.CreateGameObject("Keep");
    Recorder* k = AddRecorder(keep, "k");
    ObjectRef<Recorder> kref = k;
    scene.Destroy(k);
    Step();
    EXPECT_FALSE(kref);
    EXPECT_TRUE(ObjectRef<GameObject>(keep));
    EXPECT_EQ(keep->GetComponent<Recorder>(), nullptr);
    EXPECT_FALSE(rref);
}

TEST_F(LifecycleTest, ReloadClearsTheSceneAndRunsTheReloader) {
    int loads = 0;
    scene.SetReloader([&](Scene& s) {
        ++loads;
        s.CreateGameObject("Fresh");
    });
    GameObject* old = scene.CreateGameObject("Old");
    AddRecorder(old, "old");
    ObjectRef<GameObject> ref = old;
    scene.RequestReload();
    Step();
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(ref);
    EXPECT_NE(scene.Find("Fresh"), nullptr);
    EXPECT_EQ(scene.Find("Old"), nullptr);
    EXPECT_GE(IndexOf("old.OnDestroy"), 0);
}

TEST_F(LifecycleTest, InvokeRunsAfterItsDelayUnlessItsOwnerIsDestroyed) {
    GameObject* go = scene.CreateGameObject("Go");
    Recorder* r = AddRecorder(go, "r");
    int calls = 0;
    r->Invoke([&] { ++calls; }, 0.1f);
    // Five frames are 0.083 s, short of the delay; the sixth reaches 0.1 s.
    Step(5);
    EXPECT_EQ(calls, 0);
    Step(1);
    EXPECT_EQ(calls, 1);
    r->Invoke([&] { ++calls; }, 0.1f);
    // The owner goes at the end of the next frame, well before the sixth, so the pending call is
    // dropped with it.
    scene.Destroy(go);
    Step(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(LifecycleTest, FindByPathAndByNameDepthFirstActiveOrNot) {
    GameObject* canvas = scene.CreateGameObject("Canvas");
    GameObject* panel = scene.CreateGameObject("PanelMain", &canvas->transform());
    GameObject* button = scene.CreateGameObject("ButtonStart", &panel->transform());
    panel->SetActive(false);
    GameObject* other = scene.CreateGameObject("ButtonStart");
    EXPECT_EQ(scene.Find("Canvas/PanelMain/ButtonStart"), button);
    EXPECT_EQ(scene.Find("ButtonStart"), button) << "depth first, inactive included";
    EXPECT_EQ(scene.Find("Canvas/Nope"), nullptr);
    EXPECT_EQ(button->Path(), "Canvas/PanelMain/ButtonStart");
    other->tag = "Player";
    button->tag = "Player";
    // button comes first in the walk and its own flag is on, but its parent panel is hidden, so it
    // counts as inactive.
    EXPECT_EQ(scene.FindWithTag("Player"), other) << "tag search skips inactive objects";
}

}  // namespace
}  // namespace hl::coretest

namespace hl::coretest {
namespace {

struct PhaseLog : SceneSystem {
    void Run(Phase p, Scene&) override {
        // Indexed by the phase's number, so the names must stand in the order of Phase's values
        // and cover all of them.
        static const char* names[] = {"input", "physics", "navigation", "tweens"};
        Log().push_back(names[static_cast<int>(p)]);
    }
};

class FrameProbe : public Component {
public:
    void Start() override {
        Log().push_back("start");
        StartRoutine(Resumed());
        // A delay of one frame: started in the first step, it is due in the second, the one the
        // test records.
        Invoke([] { Log().push_back("timer"); }, 1.0f / 60.0f);
    }
    void Update() override { Log().push_back("update"); }
    void OnDestroy() override { Log().push_back("destroy"); }
    Routine Resumed() {
        co_await NextFrame();
        Log().push_back("routine");
        // Asked for in the middle of the frame, yet destroy is the last entry, after tweens and
        // timer, because destruction waits for the end.
        Destroy(gameObject());
    }
};

TEST_F(LifecycleTest, FramePhasesRunInTheirDocumentedOrder) {
    scene.System<PhaseLog>();
    EXPECT_EQ(&scene.System<PhaseLog>(), scene.FindSystem<PhaseLog>()) << "one system per type";
    scene.CreateGameObject("Probe")->AddComponent<FrameProbe>();
    Step();  // Start queues the routine and the timer
    Log().clear();
    Step();
    EXPECT_EQ(Log(), (std::vector<std::string>{"input", "physics", "update", "navigation", "routine",
                                               "tweens", "timer", "destroy"}));
}

}  // namespace
}  // namespace hl::coretest
