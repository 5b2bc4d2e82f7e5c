/*
 * Sends pointer and key events to a loaded UI scene and checks which object receives them and what
 * it does. Hit tests read the scene directly, while clicks, drags and keys are queued and take
 * effect in the next Step. Results are read from a counter that the button calls, from probes that
 * log the pointer events they get, and from a component that samples the keyboard in Update.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiHitTest.h"

namespace hl::uitest {
namespace {

// A full-screen backdrop, a button with a label in the middle, and over the button a hidden
// cover and a glass pane that lets the pointer through. A second canvas, earlier in the file
// but sorted higher, holds a small badge in the bottom-left corner.
constexpr const char* kScene = R"({"objects": [
  {"name": "Top", "components": {"Canvas": {"sortingOrder": 1}}, "children": [
    {"name": "Badge", "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0],
       "pivot": [0, 0], "sizeDelta": [100, 100]}, "Image": {}}}]},
  {"name": "C", "components": {"Canvas": {}}, "children": [
    {"name": "Back", "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1],
       "sizeDelta": [0, 0]}, "Image": {}, "UiProbe": {}}},
    {"name": "Btn", "components": {"RectTransform": {"sizeDelta": [400, 200]}, "Image": {},
       "Button": {"onClick": [{"object": "Target", "component": "UiCounter", "method": "Hit"}]}},
     "children": [{"name": "Label", "components": {"RectTransform": {"sizeDelta": [300, 100]},
       "Text": {"text": "Go"}}}]},
    {"name": "Cover", "active": false, "components": {"RectTransform": {"sizeDelta": [500, 500]},
       "Image": {}}},
    {"name": "Glass", "components": {"RectTransform": {"sizeDelta": [500, 500]},
       "Image": {"raycastTarget": false}}}]},
  {"name": "Target", "components": {"UiCounter": {}}}
]})";

class EventSystemTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(Load(kScene));
        Step();
    }
    // Gives the path of the object hit at a screen point, or "-" when nothing is, so that a miss
    // fails as a readable string comparison.
    std::string HitAt(Vector2 p) {
        GameObject* go = HitTest(scene, p, events().screenSize());
        return go ? go->Path() : "-";
    }
    int hits() { return Comp<Counter>("Target").hits; }
};

TEST_F(EventSystemTest, TheTopmostShownRaycastTargetIsHit) {
    // On this 1080 x 1920 screen the button spans x 340 to 740 and its label 390 to 690. So 720 is
    // on the button beside the label, and 770 is off the button but still under the glass, which
    // ends at 790.
    const Vector2 centre(540, 960);
    EXPECT_EQ(HitAt(centre), "C/Btn/Label") << "children lie over parents; glass and cover skipped";
    EXPECT_EQ(HitAt({540 + 180, 960}), "C/Btn") << "the button outside its label";
    EXPECT_EQ(HitAt({540 + 230, 960}), "C/Back");
    EXPECT_EQ(HitAt({50, 50}), "Top/Badge") << "the higher canvas is on top";

    // No Step follows the changes below: a hit test must see the scene as it is now. Later
    // siblings lie on top, so the cover hides the button and the glass, once it takes rays, hides
    // the cover.
    Get("C/Cover")->SetActive(true);
    EXPECT_EQ(HitAt(centre), "C/Cover");
    Comp<Image>("C/Glass").raycastTarget = true;
    EXPECT_EQ(HitAt(centre), "C/Glass");
    Comp<Image>("C/Glass").SetEnabled(false);
    EXPECT_EQ(HitAt(centre), "C/Cover") << "a disabled image catches nothing";
    // -1 sorts below the 0 that canvas C has by default, so its backdrop now covers the badge.
    Comp<Canvas>("Top").sortingOrder = -1;
    EXPECT_EQ(HitAt({50, 50}), "C/Back");
}

TEST_F(EventSystemTest, AClickCallsOnClickOnceAndCoveredOrUnusableButtonsDoNothing) {
    Click({540, 960});  // on the label: the press goes up to the button
    EXPECT_EQ(hits(), 1);

    Comp<Button>("C/Btn").interactable = false;
    Click({540, 960});
    EXPECT_EQ(hits(), 1);

    Comp<Button>("C/Btn").interactable = true;
    Get("C/Cover")->SetActive(true);
    Click({540, 960});
    EXPECT_EQ(hits(), 1) << "the cover takes the press";

    Get("C/Cover")->SetActive(false);
    // The press belongs to the button. Letting go over the backdrop must neither click the button
    // nor send the backdrop an event, which the empty log confirms.
    events().PointerDown({540, 960});
    events().PointerUp({540 + 230, 960});
    Step();
    EXPECT_EQ(hits(), 1) << "released off the button";
    EXPECT_TRUE(Comp<Probe>("C/Back").log.empty()) << "the backdrop never saw the press";
}

TEST_F(EventSystemTest, EveryButtonReportsItsPressesBeforeActingAndItsRefusals) {
    std::vector<std::string> heard;
    // The hooks are static and capture this test's locals, so they must not outlive it. Being
    // declared after heard, this guard is destroyed first and clears them while heard still
    // exists.
    struct Unhook {
        ~Unhook() {
            Button::anyPressed = nullptr;
            Button::anyRefused = nullptr;
        }
    } unhook;
    Button::anyPressed = [&](Button& b) {
        // The count goes into the text to prove the order: "at 0" means that the hook ran before
        // onClick raised it.
        heard.push_back("pressed " + b.gameObject()->name + " at " + std::to_string(hits()));
    };
    Button::anyRefused = [&](Button& b) { heard.push_back("refused " + b.gameObject()->name); };
    Click({540, 960});
    Comp<Button>("C/Btn").interactable = false;
    Click({540, 960});
    Get("C/Btn")->SetActive(false);
    Comp<Button>("C/Btn").Press();  // hidden: neither
    EXPECT_EQ(heard, (std::vector<std::string>{"pressed Btn at 0", "refused Btn"}));
    EXPECT_EQ(hits(), 1);
}

TEST_F(EventSystemTest, AHeldButtonShrinksItsTargetUntilReleased) {
    Transform& t = Get("C/Btn")->transform();
    events().PointerDown({540, 960});
    Step();
    EXPECT_FLOAT_EQ(t.localScale().x, 0.95f);
    EXPECT_EQ(hits(), 0) << "no click before the release";
    events().PointerUp({540, 960});
    Step();
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
    EXPECT_EQ(hits(), 1);

    // Something else taking over the scale while held keeps its value at the release.
    events().PointerDown({540, 960});
    Step();
    // At the release the button restores the scale only if it is still the one it set. Here 0.5
    // has replaced 0.95, so going back to 1 would undo someone else's change.
    t.SetLocalScale(Vector3(0.5f));
    events().PointerUp({540, 960});
    Step();
    EXPECT_FLOAT_EQ(t.localScale().x, 0.5f);
}

// One pointer gesture and the exact log expected from it. The threshold is 10 pixels on a 1080
// wide screen and scales with the width.
struct DragCase {
    const char* name;
    float screenWidth;
    std::vector<float> moves;  // x offsets from the press, one event each
    std::vector<std::string> log;
};

class DragThresholdTest : public UiFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragThresholdTest, ADragBeginsPastTheThreshold) {
    const DragCase& c = GetParam();
    ASSERT_TRUE(Load(R"({"objects": [{"name": "C", "components": {"Canvas": {}}, "children": [
      {"name": "Pad", "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1],
         "sizeDelta": [0, 0]}, "Image": {"color": [1, 1, 1, 0]}, "UiProbe": {}}}]}]})"));
    events().SetScreenSize({c.screenWidth, c.screenWidth * 16 / 9});
    const Vector2 press(100, 100);
    events().PointerDown(press);
    // The moves are sent before a single Step and must still arrive one by one, not merged into
    // their sum.
    for (float x : c.moves) events().PointerMove(press + Vector2(x, 0));
    // Released where the last move ended, so the release itself adds no movement.
    events().PointerUp(press + Vector2(c.moves.empty() ? 0 : c.moves.back(), 0));
    Step();
    EXPECT_EQ(Comp<Probe>("C/Pad").log, c.log);
}

// In the second case 6 is below the threshold and 12 passes it, so the drag begins with 12 - 6 =
// 6, not with the whole 12. The move to 16 gives 4, and the repeated 16 gives no drag. At 540 wide
// the threshold is 5, so 6 is enough there. A gesture that became a drag ends without a click.
const DragCase kDragCases[] = {
    {"a small wobble is still a click", 1080, {4, 9, 5}, {"down", "up", "click"}},
    {"past ten pixels the drag begins with that move's delta",
     1080,
     {6, 12, 16, 16},
     {"down", "begin(6,0)", "drag(6,0)", "drag(4,0)", "up", "end"}},
    {"exactly at the threshold", 1080, {10}, {"down", "begin(10,0)", "drag(10,0)", "up", "end"}},
    {"the threshold scales with the screen",
     540,
     {6},
     {"down", "begin(6,0)", "drag(6,0)", "up", "end"}},
};

// GoogleTest allows only letters, digits and underscores in these names, so spaces and punctuation
// are dropped; what remains must still be unique among the cases. The cast is needed because
// isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Cases, DragThresholdTest, ::testing::ValuesIn(kDragCases),
                         [](const ::testing::TestParamInfo<DragCase>& info) {
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
                             return n;
                         });

// Reads the keyboard in Update, as game code does.
class KeyWatcher final : public Component {
  public:
    // One entry per Update, empty when nothing happened, so positions in the list stand for
    // frames.
    std::vector<std::string> seen;
    void Update() override {
        std::string s;
        if (Input::GetKeyDown("Space")) s += "down ";
        if (Input::GetKey("Space")) s += "held ";
        if (Input::GetKeyUp("Space")) s += "up ";
        seen.push_back(s);
    }
};

TEST_F(UiFixture, KeysHoldForTheFrameThatProcessedThem) {
    auto* watcher = scene.CreateGameObject("W")->AddComponent<KeyWatcher>();
    events().KeyDown("space");
    EXPECT_FALSE(Input::GetKey("Space")) << "queued until the next frame";
    Step();
    events().KeyUp("SPACE");
    Step(2);
    events().KeyDown("Space");
    events().KeyUp("Space");
    Step(2);
    // Five entries for 1 + 2 + 2 frames. A key pressed and released within one frame reports both
    // edges but is not held. Its name matches in any letter case.
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"down held ", "up ", "", "down up ", ""}));
    EXPECT_FALSE(Input::GetKeyDown("Return"));
}

}  // namespace
}  // namespace hl::uitest
