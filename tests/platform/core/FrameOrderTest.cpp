// The frame's Update list and the scene's lists of enabled components: only what is shown is
// visited, and always in the order of attachment, whatever was hidden, shown or destroyed in
// between, and whatever happens while the list is being walked.
#include "CoreTestKit.h"

namespace hl::coretest {
namespace {

// Shows, hides or creates other objects from its Update.
class Toggler : public Component {
  public:
    std::string label;
    std::vector<GameObject*> show, hide;
    GameObject* parentForNew = nullptr;
    void Update() override {
        Log().push_back(label + ".Update");
        for (GameObject* go : show) go->SetActive(true);
        for (GameObject* go : hide) go->SetActive(false);
        show.clear();
        hide.clear();
        if (parentForNew) {
            scene()->CreateGameObject("New")->AddComponent<Recorder>()->label = "new";
            parentForNew = nullptr;
        }
    }
    Scene* scene() const { return gameObject()->scene(); }
};

class FrameOrderTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        TypeRegistry::Get().Type<Toggler>("Toggler");
    }
    std::vector<std::string> Updates() const { return Entries(".Update"); }
    std::vector<std::string> Entries(const std::string& suffix) const {
        std::vector<std::string> out;
        for (const std::string& e : Log())
            if (e.size() > suffix.size() &&
                e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(e.substr(0, e.size() - suffix.size()));
        return out;
    }
};

TEST_F(FrameOrderTest, UpdatesKeepTheOrderOfAttachmentThroughHidingAndShowing) {
    std::vector<GameObject*> objects;
    for (const char* name : {"a", "b", "c", "d"}) {
        objects.push_back(scene.CreateGameObject(name));
        AddRecorder(objects.back(), name);
    }
    Step();  // Starts
    Log().clear();
    // Hidden and shown again, as a pooled object is: it runs at its old place, not last.
    objects[1]->SetActive(false);
    objects[0]->SetActive(false);
    Step();
    objects[1]->SetActive(true);
    objects[0]->SetActive(true);
    objects[2]->GetComponent<Recorder>()->SetEnabled(false);
    Log().clear();
    Step();
    EXPECT_EQ(Updates(), (std::vector<std::string>{"a", "b", "d"}));
    scene.Destroy(objects[3]);
    objects[2]->GetComponent<Recorder>()->SetEnabled(true);
    Step();  // d goes at the end of this frame
    Log().clear();
    Step();
    EXPECT_EQ(Updates(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(FrameOrderTest, ChangesDuringTheLoopActAsInOneListWalkedInOrder) {
    GameObject* first = scene.CreateGameObject("first");
    auto* early = first->AddComponent<Toggler>();
    early->label = "early";
    GameObject* before = scene.CreateGameObject("before");
    AddRecorder(before, "before");
    GameObject* middle = scene.CreateGameObject("middle");
    auto* toggler = middle->AddComponent<Toggler>();
    toggler->label = "middle";
    GameObject* after = scene.CreateGameObject("after");
    AddRecorder(after, "after");
    GameObject* later = scene.CreateGameObject("later");
    AddRecorder(later, "later");
    Step();
    before->SetActive(false);
    after->SetActive(false);
    Step();
    Log().clear();

    // From the middle: one shown behind it waits for the next frame, one shown ahead of it runs
    // now, one hidden ahead of it does not; an object made now runs from the next frame.
    toggler->show = {before, after};
    toggler->hide = {later};
    toggler->parentForNew = middle;
    Step();
    EXPECT_EQ(Updates(), (std::vector<std::string>{"early", "middle", "after"}));
    Log().clear();
    Step();
    EXPECT_EQ(Updates(), (std::vector<std::string>{"early", "before", "middle", "after", "new"}));
}

TEST_F(FrameOrderTest, EnabledListsHoldWhatIsShownInOrderAndAreKeptFromTheirFirstUse) {
    std::vector<Recorder*> recorders;
    for (const char* name : {"a", "b", "c"})
        recorders.push_back(AddRecorder(scene.CreateGameObject(name), name));
    GameObject* hiddenParent = scene.CreateGameObject("parent");
    hiddenParent->SetActive(false);
    GameObject* child = scene.CreateGameObject("child", &hiddenParent->transform());
    AddRecorder(child, "child");
    auto visited = [&] {
        std::vector<std::string> out;
        scene.ForEachEnabled<Recorder>([&](Recorder& r) { out.push_back(r.label); });
        return out;
    };
    recorders[1]->SetEnabled(false);
    // Made on first use from what the scene holds: the disabled one and the hidden child out.
    EXPECT_EQ(visited(), (std::vector<std::string>{"a", "c"}));
    recorders[1]->SetEnabled(true);
    hiddenParent->SetActive(true);
    scene.DestroyImmediate(recorders[0]->gameObject());
    EXPECT_EQ(visited(), (std::vector<std::string>{"b", "c", "child"}));

    // Every one of the type, shown or not.
    hiddenParent->SetActive(false);
    std::vector<std::string> all;
    scene.ForEachOfType<Recorder>([&](Recorder& r) { all.push_back(r.label); });
    EXPECT_EQ(all, (std::vector<std::string>{"b", "c", "child"}));

    // Shown during a walk: not visited by it, there at the next one.
    std::vector<std::string> seen;
    scene.ForEachEnabled<Recorder>([&](Recorder& r) {
        seen.push_back(r.label);
        hiddenParent->SetActive(true);
        recorders[2]->SetEnabled(false);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"b"}));
    EXPECT_EQ(visited(), (std::vector<std::string>{"b", "child"}));

    // Of every one, those attached after a given one.
    AddRecorder(scene.CreateGameObject("d"), "d");
    std::vector<std::string> since;
    scene.ForEachOfTypeAttachedAfter<Recorder>(recorders[2]->attachOrder(),
                                               [&](Recorder& r) { since.push_back(r.label); });
    EXPECT_EQ(since, (std::vector<std::string>{"child", "d"}));
}

TEST_F(FrameOrderTest, WalkedBeforeFollowsTheSceneWalkAfterMovesAndReordering) {
    GameObject* a = scene.CreateGameObject("a");
    GameObject* b = scene.CreateGameObject("b");
    GameObject* a1 = scene.CreateGameObject("a1", &a->transform());
    GameObject* a2 = scene.CreateGameObject("a2", &a->transform());
    GameObject* deep = scene.CreateGameObject("deep", &a1->transform());
    // Made last, walked early: the order of making is not the walk's.
    GameObject* late = scene.CreateGameObject("late");
    late->transform().SetParent(&b->transform());
    late->transform().SetParent(&a->transform());
    late->transform().SetAsFirstSibling();
    b->transform().SetAsFirstSibling();
    std::vector<GameObject*> walked;
    scene.ForEachObject([&](GameObject& go) { walked.push_back(&go); });
    ASSERT_EQ(walked.size(), 6u);
    for (size_t i = 0; i < walked.size(); ++i)
        for (size_t j = 0; j < walked.size(); ++j)
            EXPECT_EQ(Scene::WalkedBefore(*walked[i], *walked[j]), i < j)
                << walked[i]->name << " / " << walked[j]->name;
    (void)a2;
    (void)deep;
}

// Logs when its wait is over.
class Waiter : public Component {
  public:
    Routine After(std::string label, float seconds) {
        co_await Wait(seconds);
        Log().push_back(label + ".Resume");
    }
    Routine AtFrame(std::string label, uint64_t frame) {
        co_await WaitUntil([frame] { return Time::frameCount >= frame; });
        Log().push_back(label + ".Resume");
    }
    Routine EveryFrame(std::string label) {
        for (;;) {
            co_await NextFrame();
            Log().push_back(label + ".Resume");
        }
    }
    // Starts `started` in its first resume, then logs every frame.
    Routine Starter(std::string label, std::string started) {
        co_await NextFrame();
        StartRoutine(EveryFrame(started));
        for (;;) {
            co_await NextFrame();
            Log().push_back(label + ".Resume");
        }
    }
};

TEST_F(FrameOrderTest, RoutinesResumeInTheOrderTheyStartedWhateverTheyWaitFor) {
    TypeRegistry::Get().Type<Waiter>("Waiter");
    auto* w = scene.CreateGameObject("w")->AddComponent<Waiter>();
    // All four are due in frame 30 (half a second).
    w->StartRoutine(w->After("first", 0.5f));
    w->StartRoutine(w->EveryFrame("every"));
    w->StartRoutine(w->AtFrame("third", 30));
    w->StartRoutine(w->After("fourth", 0.5f));
    Step(29);
    Log().clear();
    Step();
    EXPECT_EQ(Entries(".Resume"), (std::vector<std::string>{"first", "every", "third", "fourth"}));
}

TEST_F(FrameOrderTest, ARoutineStartedWhileRoutinesResumeComesAfterThoseStartedBefore) {
    TypeRegistry::Get().Type<Waiter>("Waiter");
    auto* w = scene.CreateGameObject("w")->AddComponent<Waiter>();
    w->StartRoutine(w->EveryFrame("first"));
    w->StartRoutine(w->Starter("second", "fourth"));  // starts "fourth" in the first frame
    w->StartRoutine(w->EveryFrame("third"));
    Step();
    Log().clear();
    Step();
    EXPECT_EQ(Entries(".Resume"), (std::vector<std::string>{"first", "second", "third", "fourth"}));
}

}  // namespace
}  // namespace hl::coretest
