/*
 * Checks where elements land on the screen, in pixels, for different anchors, pivots, scales and
 * screen shapes. Each table case is wrapped into a canvas as JSON and loaded, the screen size is
 * set, and the element's screenRect is compared with numbers worked out by hand. A separate test
 * covers the Expand and Shrink modes with an element as large as the 1080 x 1920 reference screen.
 * Positions count from the bottom-left corner, with y going up.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiTestKit.h"
#include "platform/ui/RectTransform.h"

namespace hl::uitest {
namespace {

struct RectCase {
    const char* name;
    Vector2 screen;
    // 0 scales the canvas by the width ratio, 1 by the height ratio; values between blend the two.
    float match;
    // Objects under the canvas; the rectangle of `path` is checked.
    const char* elements;
    // Starts with "C", the canvas that the test wraps around the elements.
    const char* path;
    // Bottom-left corner in screen pixels, after the canvas scale.
    Vector2 min;
    Vector2 size;
};

// The numbers can be redone by hand. Matched on height, 2400/1920 = 1.25 makes 200 x 100 into 250
// x 125, and 540 - 125 = 415. Matched half way, the ratios 2 and 1 give sqrt(2), so 100 becomes
// 141.42. When stretched, sizeDelta adds to the anchored span: 1080 - 100 = 980. Under a parent
// scaled by 0.5, the child's offset of 100 counts 50, so its centre is at 590 and its left edge at
// 565.
const RectCase kRectCases[] = {
    {"centred on the reference screen",
     {1080, 1920},
     0,
     R"({"name": "E", "components": {"RectTransform": {"sizeDelta": [200, 100]}}})",
     "C/E",
     {440, 910},
     {200, 100}},
    {"half-size screen halves everything",
     {540, 960},
     0,
     R"({"name": "E", "components": {"RectTransform": {"sizeDelta": [200, 100],
          "anchoredPosition": [100, 0]}}})",
     "C/E",
     {270, 455},
     {100, 50}},
    {"stretched with a margin",
     {1080, 1920},
     0,
     R"({"name": "E", "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [-100, -100]}}})",
     "C/E",
     {50, 50},
     {980, 1820}},
    {"top-left corner, pivot at its own top-left",
     {1080, 1920},
     0,
     R"({"name": "E", "components": {"RectTransform": {"anchorMin": [0, 1], "anchorMax": [0, 1],
          "pivot": [0, 1], "anchoredPosition": [20, -30], "sizeDelta": [100, 50]}}})",
     "C/E",
     {20, 1840},
     {100, 50}},
    {"taller screen matched on height",
     {1080, 2400},
     1,
     R"({"name": "E", "components": {"RectTransform": {"sizeDelta": [200, 100]}}})",
     "C/E",
     {415, 1137.5f},
     {250, 125}},
    {"wider screen matched half way scales by the geometric mean",
     {2160, 1920},
     0.5f,
     R"({"name": "E", "components": {"RectTransform": {"sizeDelta": [100, 100]}}})",
     "C/E",
     {1080 - 70.7107f, 960 - 70.7107f},
     {141.4214f, 141.4214f}},
    {"child stretched over the left half of its parent",
     {1080, 1920},
     0,
     R"({"name": "P", "components": {"RectTransform": {"anchorMin": [1, 0], "anchorMax": [1, 0],
          "pivot": [1, 0], "anchoredPosition": [-10, 10], "sizeDelta": [400, 400]}},
        "children": [{"name": "E", "components": {"RectTransform": {"anchorMin": [0, 0],
          "anchorMax": [0.5, 1], "sizeDelta": [0, 0]}}}]})",
     "C/P/E",
     {670, 10},
     {200, 400}},
    {"a parent's scale shrinks it about its pivot, with its children",
     {1080, 1920},
     0,
     R"({"name": "P", "scale": [0.5, 0.5, 1],
        "components": {"RectTransform": {"sizeDelta": [400, 400]}},
        "children": [{"name": "E", "components": {"RectTransform": {
          "anchoredPosition": [100, 0], "sizeDelta": [100, 100]}}}]})",
     "C/P/E",
     {565, 935},
     {50, 50}},
    {"scale zero leaves no area",
     {1080, 1920},
     0,
     R"({"name": "E", "scale": [0, 0, 0], "components": {"RectTransform": {"sizeDelta": [200, 100]}}})",
     "C/E",
     {540, 960},
     {0, 0}},
};

class RectTransformTest : public UiFixture, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectTransformTest, PlacesTheElementOnTheScreen) {
    const RectCase& c = GetParam();
    const std::string json = std::string(R"({"objects": [{"name": "C", "components": {"Canvas":
        {"matchWidthOrHeight": )") +
                             std::to_string(c.match) + R"(}}, "children": [)" + c.elements + "]}]}";
    ASSERT_TRUE(Load(json));
    // The size changes after loading and no Step follows, so screenRect has to work from the
    // current screen, not from a layout made earlier.
    events().SetScreenSize(c.screen);
    const ScreenRect r = Comp<RectTransform>(c.path).screenRect();
    EXPECT_NEAR(r.min.x, c.min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, c.min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, c.size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, c.size.y, 1e-3f);
}

// Case names become test names, stripped to letters and digits, so two cases must not differ in
// spaces or punctuation alone.
INSTANTIATE_TEST_SUITE_P(Cases, RectTransformTest, ::testing::ValuesIn(kRectCases),
                         [](const ::testing::TestParamInfo<RectCase>& info) {
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
                             return n;
                         });

// Expand fits the whole reference screen on any shape, touching two of its edges; Shrink covers
// the screen with it.
TEST_F(UiFixture, ExpandFitsTheReferenceScreenOnAnyShapeAndShrinkCoversIt) {
    // Expand takes the smaller of the two ratios and Shrink the larger. On 1920 x 1080 these are
    // 0.5625 and 1.78, so the element measures about 607 x 1080 in one mode and 1920 x 3413 in the
    // other.
    for (const char* mode : {"Expand", "Shrink"}) {
        ASSERT_TRUE(Load(std::string(R"({"objects": [{"name": "C", "components": {"Canvas":
            {"screenMatchMode": ")") +
                         mode + R"("}}, "children": [{"name": "R", "components":
            {"RectTransform": {"sizeDelta": [1080, 1920]}}}]}]})"));
        for (const Vector2 screen :
             {Vector2(1080, 2340), Vector2(1920, 1080), Vector2(900, 700), Vector2(360, 1280)}) {
            events().SetScreenSize(screen);
            const ScreenRect r = Comp<RectTransform>("C/R").screenRect();
            const ScreenRect whole{{0, 0}, screen};
            // One side must match the screen to within 1 percent. Without this check an element
            // far too small would pass for Expand, and one far too large for Shrink.
            const bool touches = std::abs(r.size.x - screen.x) < 1e-2f * screen.x ||
                                 std::abs(r.size.y - screen.y) < 1e-2f * screen.y;
            EXPECT_TRUE(touches) << mode << " " << screen.x << "x" << screen.y;
            // Half a pixel of slack on each side absorbs rounding: Expand grows the screen by it,
            // Shrink grows the element.
            if (std::string(mode) == "Expand")
                EXPECT_TRUE(r.Inside({{-0.5f, -0.5f}, screen + Vector2(1, 1)}))
                    << screen.x << "x" << screen.y;
            else
                EXPECT_TRUE(whole.Inside({r.min - Vector2(0.5f), r.size + Vector2(1)}))
                    << screen.x << "x" << screen.y;
        }
        // Both modes build the same path "C/R", so the first canvas must be gone before the second
        // is loaded.
        scene.Clear();
    }
}

}  // namespace
}  // namespace hl::uitest
