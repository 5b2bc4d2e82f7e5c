/*
 * Pointer events go to a full-screen panel, and the crowd's sideways position is read after a
 * step. One test drags both ways, the other taps while the crowd stands outside its edges.
 */
#include <gtest/gtest.h>

#include "CrowdScene.h"
#include "game/crowd/TouchPanel.h"
#include "platform/ui/EventSystem.h"

namespace hl::test {
namespace {

// The crowd and, over the whole screen, an invisible touch panel.
class TouchPanelTest : public CrowdScene {
  protected:
    void SetUp() override {
        CrowdScene::SetUp();
        // No members are needed, as the tests read just the crowd's own position.
        LoadCrowd(0, 1);
        ASSERT_TRUE(Load(R"({"objects": [
          {"name": "Canvas", "components": {"Canvas": {}}, "children": [
            {"name": "TouchPanel", "components": {
               "RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
               "Image": {"color": [1, 1, 1, 0]}, "TouchPanel": {}}}]}
        ]})",
                         "ui.json"));
        Step();
        crowd().StartMovement();
    }
    EventSystem& events() { return scene.System<EventSystem>(); }
    float x() { return crowdT().localPosition().x; }
};

TEST_F(TouchPanelTest, DragsPastTheThresholdSteerInScreenFractions) {
    events().PointerDown({540, 960});
    events().PointerMove({546, 960});  // within the 10-pixel threshold
    Step();
    EXPECT_EQ(x(), 0);
    events().PointerMove({654, 960});  // the drag begins with this move of 108 pixels
    Step();
    EXPECT_NEAR(x(), 0.1f * 1500 / 60, 1e-4);
    events().PointerMove({600, 960});
    Step();
    // The move back by 54 pixels is -0.05 of the width: 2.5 - 1.25 leaves 1.25.
    EXPECT_NEAR(x(), 0.05f * 1500 / 60, 1e-4);
    events().PointerUp({600, 960});
    Step();
}

TEST_F(TouchPanelTest, LiftingTheFingerPullsTheCrowdInsideNarrowedEdges) {
    crowdT().SetLocalPosition(Vector3(4.5f, 0, 0));
    crowd().characterCount = 91;
    crowd().ReCalculateEdges();
    events().PointerDown({540, 960});
    events().PointerUp({540, 960});  // a tap, no drag
    Step();
    // With a count of 91 the edge at 5 shrinks to a fifth, so 4.5 is pulled in to 1.
    EXPECT_FLOAT_EQ(x(), 5 * 0.2f);
}

}  // namespace
}  // namespace hl::test
