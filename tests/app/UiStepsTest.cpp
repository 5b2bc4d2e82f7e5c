// The UI steps of scenarios, run on the button demo scene and a small slider scene in-process,
// with the runner's own checks and messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "RunHordeline.h"
#include "Scenario.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/data/SceneDocument.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiTypes.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"

namespace hl::test {
namespace {

using ::testing::HasSubstr;

// A slider over the whole width of the screen, across its middle.
constexpr const char* kSliderScene = R"({"objects": [{"name": "C", "components": {"Canvas": {}},
  "children": [{"name": "S", "components": {"RectTransform": {"anchorMin": [0, 0.5],
    "anchorMax": [1, 0.5], "sizeDelta": [0, 100]}, "Image": {}, "Slider": {}}}]}]})";

// Each test loads a scene, passes step JSON to Run, then reads the outcome from the live
// EventSystem or from a dump file written into dir. The scene, its frame count and the pointer
// state survive from one Run to the next, so a gesture may be split over several scripts.
class UiStepsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The registry is shared by the whole process, so registration is repeated for every test
        // and has to accept types it already holds.
        RegisterPlatformTypes(TypeRegistry::Get());
        RegisterUiTypes(TypeRegistry::Get());
        // Clock and random seed are static too; setting both here keeps one test's frames from
        // changing what the next one sees.
        Time::Reset();
        Random::InitState(1);
        Scene::SetCurrent(&scene);
    }
    void TearDown() override {
        // The scene is emptied while it is still the current one. The pointer is dropped
        // afterwards because the member it points to dies with the fixture.
        scene.Clear();
        Scene::SetCurrent(nullptr);
    }

    // ASSERT_TRUE leaves only this helper, so after a failed load the test body runs on with the
    // failure already recorded. When the document cannot be read, LoadScene is skipped and the
    // collected errors fail the assertion.
    void LoadFile(const std::string& path) {
        DataErrors errors;
        auto doc = SceneDocument::Read(path, errors);
        if (doc) LoadScene(scene, *doc, templates, errors);
        ASSERT_TRUE(errors.empty()) << Describe(errors);
    }
    void LoadText(const char* json) {
        DataErrors errors;
        auto doc = SceneDocument::FromText(json, "scene.json", errors);
        if (doc) LoadScene(scene, *doc, templates, errors);
        ASSERT_TRUE(errors.empty()) << Describe(errors);
    }

    // Runs the steps; "" when they all pass, else the runner's failure.
    std::string Run(const std::string& steps) {
        DataErrors errors;
        // The argument must be the text of a JSON array, as it is pasted in as the value of
        // "steps".
        auto scenario = Scenario::FromText(R"({"steps": )" + steps + "}", "script.json", errors);
        // The prefix keeps a refused script apart from a step that failed while running, and from
        // the empty string that means success.
        if (!scenario) return "not read: " + Describe(errors);
        // Steps that need frames get them from the first lambda, which advances the scene by a
        // sixtieth of a second without a window or a real clock.
        ScenarioContext context{scene, templates, [this] { scene.Step(1.0f / 60.0f); },
                                [this] { return scene.quitRequested(); }};
        std::string failure;
        return scenario->Run(context, failure) ? "" : failure;
    }

    // Returns the components of one object from a dump that an earlier Run has written. A file
    // that is absent or cut short makes parse throw, which fails the test; an unknown path is
    // reported and gives a null value.
    nlohmann::json Dumped(const std::string& name, const std::string& path) {
        std::ifstream in(dir / name);
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json dump = nlohmann::json::parse(text.str());
        for (const auto& o : dump["objects"])
            if (o["path"] == path) return o["components"];
        ADD_FAILURE() << "no " << path << " in " << name;
        return {};
    }
    // Builds a step with the full path, so the dump lands in dir, where Dumped looks for it,
    // whatever the working directory is.
    std::string DumpStep(const std::string& name) {
        return R"({"do": "dump", "file": ")" + (dir / name).string() + R"("})";
    }

    // Members are destroyed from the bottom up: the scene goes first, while the templates it was
    // loaded with still exist, and the directory goes last.
    TempDir dir;
    TemplateLibrary templates;
    Scene scene;
};

TEST_F(UiStepsTest, APressClicksTheButtonAndItsEffectShowsInTheDump) {
    LoadFile(HORDELINE_SOURCE_DIR "/data/demos/ui_button.json");
    EXPECT_EQ(Run(R"([{"do": "frames", "count": 2}, {"do": "press", "object": "Canvas/StartButton"},
                      )" +
                  DumpStep("pressed.json") + "]"),
              "");
    EXPECT_EQ(Dumped("pressed.json", "Canvas/Progress")["Slider"]["value"], 1);
    EXPECT_EQ(Dumped("pressed.json", "Canvas/Progress/Fill")["Image"]["fillAmount"], 1);
    const auto player = Dumped("pressed.json", "Canvas/StartButton")["AnimationPlayer"];
    EXPECT_EQ(player["clip"], "Pop");
    // The clip is still playing only because the dump follows the press directly; frames in
    // between could let it finish.
    EXPECT_EQ(player["isPlaying"], true);
}

TEST_F(UiStepsTest, APressFailsOnWhatAPlayerCouldNotPress) {
    LoadFile(HORDELINE_SOURCE_DIR "/data/demos/ui_button.json");
    // Each row holds a script and a part of the message it must fail with; an empty message means
    // the script must pass.
    const struct {
        const char* steps;
        const char* failure;
    } cases[] = {
        {R"([{"do": "press", "object": "Canvas/Nope"}])",
         "step 0 (press): no object 'Canvas/Nope'"},
        {R"([{"do": "set", "object": "Canvas/StartButton", "component": "Button",
              "field": "interactable", "value": false},
             {"do": "press", "object": "Canvas/StartButton"}])",
         "step 1 (press): 'Canvas/StartButton' is not interactable"},
        {R"([{"do": "press", "object": "Canvas/StartButton/Pop"}])",
         "'Canvas/StartButton/Pop' is no UI element"},
        {R"([{"do": "press", "object": "Canvas/Title"}])",
         "nothing catches the pointer at the centre (540.0, 1720.0) of 'Canvas/Title'"},
        {R"([{"do": "press", "object": "Canvas/StartButton/Label"},
             {"do": "press", "object": "Canvas/StartButton"}])",
         ""},  // a press on the label goes through it to the button
        {R"([{"do": "set", "object": "Canvas/StartButton", "component": "RectTransform",
              "field": "anchoredPosition", "value": [0, 1200]},
             {"do": "press", "object": "Canvas/Progress"}])",
         "step 1 (press): 'Canvas/StartButton/Label' lies over 'Canvas/Progress' at its centre"},
    };
    for (const auto& c : cases) {
        // The scripts disable, move or press the button, so every row starts from a freshly loaded
        // scene.
        scene.Clear();
        LoadFile(HORDELINE_SOURCE_DIR "/data/demos/ui_button.json");
        const std::string failure = Run(c.steps);
        // Every string contains the empty string, so HasSubstr would accept any failure here; a
        // row that must pass needs an exact comparison.
        if (std::string(c.failure).empty())
            EXPECT_EQ(failure, "") << c.steps;
        else
            EXPECT_THAT(failure, HasSubstr(c.failure)) << c.steps;
    }
    scene.Clear();
    LoadFile(HORDELINE_SOURCE_DIR "/data/demos/ui_button.json");
    // The object is hidden directly from C++ rather than by a step, which is why this case stands
    // outside the table.
    scene.Find("Canvas/StartButton")->SetActive(false);
    EXPECT_THAT(Run(R"([{"do": "press", "object": "Canvas/StartButton"}])"),
                HasSubstr("'Canvas/StartButton' is hidden"));
}

TEST_F(UiStepsTest, DragMovesThePointerInEqualStepsUntilReleased) {
    LoadText(kSliderScene);
    // Without an object the drag starts at the centre of the 1080 by 1920 screen, (540, 960). The
    // offsets are fractions of the screen: 0.25 of the width is 270, 0.1 of the height is 192.
    EXPECT_EQ(Run(R"([{"do": "drag", "dx": 0.25, "dy": 0.1, "frames": 5}])"), "");
    auto& events = scene.System<EventSystem>();
    EXPECT_TRUE(events.pointerHeld());
    EXPECT_NEAR(events.pointerPosition().x, 540 + 270, 1e-3);
    EXPECT_NEAR(events.pointerPosition().y, 960 + 192, 1e-3);
    EXPECT_EQ(scene.frame(), 5u);
    // The second drag carries on from (810, 1152) and ends at (270, 960). The dump has to come
    // before the release to show the slider while it is held.
    EXPECT_EQ(Run(R"([{"do": "drag", "dx": -0.5, "dy": -0.1}, )" + DumpStep("dragged.json") +
                  R"(, {"do": "release"}, {"do": "release"}])"),
              "");
    EXPECT_FALSE(events.pointerHeld());
    // The dump and the second release add no frame, and releasing a pointer that is already up is
    // no failure: 5 + 1 + 1 = 7.
    EXPECT_EQ(scene.frame(), 7u) << "one frame for the drag, one for the first release";
    // The slider spans the full width, so x = 270 of 1080 gives 0.25. It kept following the
    // pointer although the first drag had left its 100 unit high strip.
    EXPECT_FLOAT_EQ(Dumped("dragged.json", "C/S")["Slider"]["value"].get<float>(), 0.25f);
}

TEST_F(UiStepsTest, ADragMayStartOnAnElementLikeAPress) {
    LoadText(kSliderScene);
    EXPECT_EQ(Run(R"([{"do": "drag", "object": "C/S", "dx": 0.25, "dy": 0}, )" +
                  DumpStep("dragged.json") + "]"),
              "");
    // The drag begins at the slider's centre, x = 540, and ends at 810, which is 0.75 of the
    // width.
    EXPECT_FLOAT_EQ(Dumped("dragged.json", "C/S")["Slider"]["value"].get<float>(), 0.75f);
    // The previous script ended without a release, so the pointer is still held when this one
    // starts.
    EXPECT_THAT(Run(R"([{"do": "drag", "object": "C/S", "dx": 0.1, "dy": 0}])"),
                HasSubstr("step 0 (drag): the pointer is already down"));
    EXPECT_THAT(Run(R"([{"do": "release"}, {"do": "drag", "object": "C/T", "dx": 0, "dy": 0}])"),
                HasSubstr("step 1 (drag): no object 'C/T'"));
}

TEST_F(UiStepsTest, AKeyIsDownForOneFrameAndUpTheNext) {
    LoadText(kSliderScene);
    EXPECT_EQ(Run(R"([{"do": "key", "key": "Space"}])"), "");
    auto& events = scene.System<EventSystem>();
    // The key step itself runs the frame in which the key counts as pressed; the script needs no
    // step to let it go.
    EXPECT_TRUE(events.GetKeyDown("Space"));
    EXPECT_EQ(Run(R"([{"do": "frames", "count": 1}])"), "");
    EXPECT_TRUE(events.GetKeyUp("Space"));
    EXPECT_FALSE(events.GetKey("Space"));
}

TEST_F(UiStepsTest, BadStepsAreRefusedBeforeAnythingRuns) {
    LoadText(kSliderScene);
    // One fault per step: the indices 0 to 4 in the messages show that reading goes on past the
    // first error and reports them all together.
    const std::string failure = Run(R"([{"do": "press"}, {"do": "drag", "dx": "far", "dy": 0},
        {"do": "drag", "dx": 0, "dy": 0, "frames": 0}, {"do": "key", "key": ""},
        {"do": "release", "at": 1}])");
    EXPECT_THAT(failure, HasSubstr("/steps/0: missing key 'object'"));
    EXPECT_THAT(failure, HasSubstr("/steps/1/dx: expected a fraction of the screen"));
    EXPECT_THAT(failure, HasSubstr("/steps/2/frames: expected a whole number of frames >= 1"));
    EXPECT_THAT(failure, HasSubstr("/steps/3/key: must not be empty"));
    EXPECT_THAT(failure, HasSubstr("/steps/4/at: unknown key 'at' for a release step"));
    // A frame count of zero shows that the script was turned down while being read, before its
    // first step.
    EXPECT_EQ(scene.frame(), 0u);
}

TEST_F(UiStepsTest, TheGameRunsTheStepsAndExitsWithThreeOnAFailedPress) {
    WriteFile(dir / "script.json", R"({"steps": [
      {"do": "press", "object": "Canvas/StartButton"}, {"do": "dump", "file": "pressed.json"},
      {"do": "press", "object": "Canvas/Title"}]})");
    // The script names its dump by a relative path, and the file is found in dir, the directory
    // passed as the last argument.
    const RunResult r = RunHordeline({"--headless", "--save-dir", (dir / "save").string(),
                                      "--scene", HORDELINE_SOURCE_DIR "/data/demos/ui_button.json",
                                      "--script", (dir / "script.json").string()},
                                     dir.Path());
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_THAT(r.err, HasSubstr("step 2 (press): nothing catches the pointer"));
    // The dump of step 1 was written before step 2 failed, so it stays readable after the failed
    // run.
    EXPECT_EQ(Dumped("pressed.json", "Canvas/Progress")["Slider"]["value"], 1);
}

}  // namespace
}  // namespace hl::test
