/*
 * Loads small scenes from JSON, paints them into a draw list and reads geometry back from the
 * vertices, with no GPU involved. Expected positions come from the same RectTransform and
 * hit-testing code the game uses, or are worked out by hand for a 1080 by 1920 canvas. Paint
 * builds a new painter on each call but keeps the fixture's glyph atlas, so glyphs made by one
 * call are there for the next. The tests lean on vertex order: four vertices to a plain quad, with
 * the first and third at opposite corners.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <thread>
#include <vector>

#include "UiFonts.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ui/GlyphAtlas.h"
#include "platform/render/ui/UiPainter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiTestKit.h"

namespace hl::uitest {
namespace {

// A drawn box recovered from its four vertices: centre and half size in screen pixels.
struct Box {
    Vector2 center;
    // Taken from the shape values and not from the corners, because the corners also include the
    // fringe and any rotation.
    Vector2 half;
};

std::vector<Box> Boxes(const UiDrawList& list) {
    std::vector<Box> out;
    const auto& v = list.vertices();
    // Corners i and i + 2 are opposite, so their mean is the centre even when the quad is rotated
    // or widened evenly by a fringe. This holds for whole quads only; clipped or partly filled
    // shapes need not come in fours.
    for (size_t i = 0; i + 3 < v.size(); i += 4) {
        if (v[i].shade != static_cast<float>(UiShade::Box)) continue;
        const Vector2 lo(v[i].x, v[i].y), hi(v[i + 2].x, v[i + 2].y);
        out.push_back({(lo + hi) * 0.5f, Vector2(v[i].shape[0], v[i].shape[1])});
    }
    return out;
}

// The pointers lead into the list's own vertices, so the list must outlive them and must not be
// added to while they are in use.
std::vector<const UiVertex*> Glyphs(const UiDrawList& list) {
    std::vector<const UiVertex*> out;
    for (const UiVertex& v : list.vertices())
        if (v.shade == static_cast<float>(UiShade::Text)) out.push_back(&v);
    return out;
}

class UiPainterTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        RegisterRenderTypes(TypeRegistry::Get());
    }
    UiDrawList Paint(Vector2 screen) {
        // Gives the event system the same screen size as the painter, so input and drawing agree
        // on where elements are.
        events().SetScreenSize(screen);
        UiDrawList list;
        UiPainter(Fonts(), atlas).PaintCanvases(scene, screen, list);
        return list;
    }
    GlyphAtlas atlas{1024};
};

// Nested, anchored, scaled and stretched plain images, one hidden, one under a second canvas
// drawn first because of its lower sorting order.
const char* kLayout = R"({"objects": [
  {"name": "Top", "components": {"Canvas": {"sortingOrder": 5}}, "children": [
    {"name": "Bar", "components": {"RectTransform": {"anchorMin": [0, 1], "anchorMax": [1, 1],
       "pivot": [0.5, 1], "sizeDelta": [-80, 200], "anchoredPosition": [0, -40]},
       "Image": {"color": "#202020"}},
     "children": [
       {"name": "Gold", "scale": [0.5, 0.5, 1], "components": {"RectTransform": {
          "anchorMin": [1, 0], "anchorMax": [1, 1], "pivot": [1, 0.5], "sizeDelta": [300, -20]},
          "Image": {"color": "#FFD23F"}}},
       {"name": "Hidden", "active": false, "components": {"RectTransform": {},
          "Image": {"color": "#FF0000"}}}]}]},
  {"name": "Back", "components": {"Canvas": {"sortingOrder": 0}}, "children": [
    {"name": "Panel", "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1],
       "sizeDelta": [0, 0]}, "Image": {"color": "#3366FF80"}}},
    {"name": "Card", "components": {"RectTransform": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
       "pivot": [0.5, 0], "sizeDelta": [640, 190], "anchoredPosition": [0, 360]},
       "Image": {"color": "#2E7DF6"}}}]}
]})";

TEST_F(UiPainterTest, ImagesAreDrawnWhereHitTestingFindsThemInItsOrder) {
    ASSERT_TRUE(Load(kLayout));
    // The size the layout was designed for, half of it, and a taller shape. On the first, Card
    // spans x 220 to 860 and y 360 to 550, centre (540, 455); on the second everything halves,
    // giving centre (270, 227.5).
    for (Vector2 screen : {Vector2(1080, 1920), Vector2(540, 960), Vector2(720, 1560)}) {
        SCOPED_TRACE(screen.x);
        const std::vector<Box> boxes = Boxes(Paint(screen));
        std::vector<GameObject*> expected;
        // Collects the images in the order of the shared element walk, which the painted boxes
        // must then match one by one.
        ForEachUiElement(scene, [&](GameObject& go, Canvas&) {
            if (go.GetComponent<Image>()) expected.push_back(&go);
        });
        ASSERT_EQ(expected.size(), 4u);  // hidden one left out
        // Back has the lower sorting order, 0 against 5, so its panel comes first although Top
        // stands first in the JSON.
        EXPECT_EQ(expected.front()->name, "Panel");
        ASSERT_EQ(boxes.size(), expected.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            SCOPED_TRACE(expected[i]->name);
            const ScreenRect r = expected[i]->GetComponent<RectTransform>()->ScreenRectOn(screen);
            EXPECT_NEAR(boxes[i].center.x, r.center().x, 1e-3f);
            EXPECT_NEAR(boxes[i].center.y, r.center().y, 1e-3f);
            EXPECT_NEAR(boxes[i].half.x, r.size.x * 0.5f, 1e-3f);
            EXPECT_NEAR(boxes[i].half.y, r.size.y * 0.5f, 1e-3f);
        }
        // What is drawn last at a point is what a press there hits.
        EXPECT_EQ(HitTest(scene, boxes.back().center, screen), expected.back());
    }
}

TEST_F(UiPainterTest, NothingUnderADisabledCanvasOrAHiddenObjectIsDrawn) {
    ASSERT_TRUE(Load(kLayout));
    // Turning the canvas off removes Bar and Gold, and hiding Card removes one more, which leaves
    // Panel of the four images.
    Comp<Canvas>("Top").SetEnabled(false);
    Get("Back/Card")->SetActive(false);
    EXPECT_EQ(Boxes(Paint({1080, 1920})).size(), 1u);  // the panel alone
}

TEST_F(UiPainterTest, ARotatedElementTurnsAboutItsPivotWithItsChildren) {
    // The needle of the claim bar: a bar turning about its bottom centre.
    ASSERT_TRUE(Load(R"({"objects": [{"name": "C", "components": {"Canvas": {}}, "children": [
      {"name": "Needle", "rotation": [0, 0, 90], "components": {"RectTransform": {
         "pivot": [0.5, 0], "sizeDelta": [20, 400]}, "Image": {}},
       "children": [{"name": "Tip", "components": {"RectTransform": {"anchorMin": [0.5, 1],
         "anchorMax": [0.5, 1], "sizeDelta": [40, 40]}, "Image": {}}}]}]}]})"));
    const std::vector<Box> boxes = Boxes(Paint({1080, 1920}));
    ASSERT_EQ(boxes.size(), 2u);
    // Turned a quarter counter-clockwise about (540, 960): the bar now points left.
    EXPECT_NEAR(boxes[0].center.x, 540 - 200, 1e-2f);
    EXPECT_NEAR(boxes[0].center.y, 960, 1e-2f);
    EXPECT_NEAR(boxes[1].center.x, 540 - 400, 1e-2f);
    EXPECT_NEAR(boxes[1].center.y, 960, 1e-2f);
}

TEST_F(UiPainterTest, FilledImagesShowTheirPartOfTheRectangle) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "C", "components": {"Canvas": {}}, "children": [
      {"name": "F", "components": {"RectTransform": {"sizeDelta": [400, 200]},
         "Image": {"type": "Filled"}}}]}]})"));
    Image& image = Comp<Image>("C/F");
    struct Case {
        FillMethod method;
        float amount;
        Vector2 lo, hi;  // bounds of the drawn vertices, fringe of one pixel aside
    };
    // The whole image spans x 340 to 740 and y 860 to 1060. A horizontal fill of 0.25 keeps 100 of
    // the 400 pixels and so ends at x = 440; a vertical fill of 0.5 keeps the lower half, up to y
    // = 960.
    const Case cases[] = {
        {FillMethod::Horizontal, 0.25f, {340, 860}, {440, 1060}},
        {FillMethod::Vertical, 0.5f, {340, 860}, {740, 960}},
        {FillMethod::Radial360, 0.25f, {540, 960}, {740, 1060}},  // top-right quarter
        {FillMethod::Radial360, 0.5f, {540, 860}, {740, 1060}},   // right half
    };
    for (const Case& c : cases) {
        // Joins method and amount into one number, so that the two radial cases can be told apart
        // in a failure message.
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.amount);
        image.fillMethod = c.method;
        image.fillAmount = c.amount;
        const UiDrawList list = Paint({1080, 1920});
        ASSERT_FALSE(list.empty());
        // Starts with the bounds inside out, so the first vertex sets both of them.
        Vector2 lo(1e9f), hi(-1e9f);
        for (const UiVertex& v : list.vertices()) {
            lo = glm::min(lo, Vector2(v.x, v.y));
            hi = glm::max(hi, Vector2(v.x, v.y));
        }
        for (int i = 0; i < 2; ++i) {
            // Allows for the one pixel of fringe around the shape, plus a little rounding.
            EXPECT_NEAR(lo[i], c.lo[i], 1.01f);
            EXPECT_NEAR(hi[i], c.hi[i], 1.01f);
        }
    }
    image.fillAmount = 0;
    EXPECT_TRUE(Paint({1080, 1920}).empty());
    image.type = ImageType::Simple;  // a simple image ignores its fill
    // The fill amount is still 0 here, so the box appears only because the type no longer uses it.
    EXPECT_EQ(Boxes(Paint({1080, 1920})).size(), 1u);
}

TEST_F(UiPainterTest, AButtonLooksPressedAndUnusable) {
    const Color c{0.2f, 0.5f, 1, 1};
    // The flags are usable, then pressed. A usable button that is not pressed keeps its colour
    // unchanged.
    const Color pressed = ButtonTint(c, true, true);
    const Color off = ButtonTint(c, false, false);
    EXPECT_EQ(ButtonTint(c, true, false), c);
    EXPECT_LT(pressed.b, c.b);
    EXPECT_EQ(pressed.a, 1);
    EXPECT_LT(off.a, 1);
    // The gap between blue and red measures how strong the colour is. It starts at 1 - 0.2 = 0.8
    // and must shrink for a disabled button.
    EXPECT_LT(off.b - off.r, c.b - c.r);  // greyer

    ASSERT_TRUE(Load(R"({"objects": [{"name": "C", "components": {"Canvas": {}}, "children": [
      {"name": "B", "components": {"RectTransform": {"sizeDelta": [400, 200]},
         "Image": {"color": "#3380FF"}, "Button": {"interactable": false}}}]}]})"));
    const UiDrawList list = Paint({1080, 1920});
    ASSERT_FALSE(list.vertices().empty());
    // Vertex colours are bytes, with 255 opaque. The image's own colour has no transparency, so a
    // lower alpha can only come from the disabled look.
    EXPECT_LT(list.vertices().back().color[3], 255);
}

TEST_F(UiPainterTest, ASliderWithoutPicturesShowsItsValueWithAHandle) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "C", "components": {"Canvas": {}}, "children": [
      {"name": "S", "components": {"RectTransform": {"sizeDelta": [600, 60]},
         "Slider": {"minValue": 0, "maxValue": 10, "value": 2.5}}}]}]})"));
    const UiDrawList list = Paint({1080, 1920});
    // Track, fill, handle, in that order; the handle a round one at a quarter of the way.
    const auto& v = list.vertices();
    // Three quads: vertices 0 to 3 are the track, 4 to 7 the fill and 8 to 11 the handle.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].shape[0], 300);   // the track spans the whole width
    const float fillRight = v[6].x;  // the fill's right edge, fringe included
    // The track starts at 540 - 300 = 240. A value of 2.5 out of 10 fills a quarter of 600, which
    // is 150 pixels, and the fringe adds one more.
    EXPECT_NEAR(fillRight, 240 + 150 + 1, 1e-3f);
    EXPECT_EQ(v[8].shade, static_cast<float>(UiShade::Ellipse));
    // Averages two opposite corners to get the handle's centre, which must sit at the end of the
    // fill, 390, without the fringe.
    EXPECT_NEAR((v[8].x + v[10].x) * 0.5f, 240 + 150, 1e-3f);
}

TEST_F(UiPainterTest, TextIsScaledWithTheCanvasAndCentredInItsRectangle) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "C", "components": {"Canvas": {}}, "children": [
      {"name": "T", "components": {"RectTransform": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
         "pivot": [0.5, 1], "anchoredPosition": [0, -220], "sizeDelta": [700, 150]},
         "Text": {"text": "关卡1", "fontSize": 88}}}]}]})"));
    for (float w : {1080.0f, 540.0f}) {
        // Keeps the 16:9 shape, giving 1080 by 1920 and 540 by 960, so the canvas scales by the
        // same factor in both directions.
        const Vector2 screen(w, w * 16 / 9);
        SCOPED_TRACE(w);
        const UiDrawList list = Paint(screen);
        const auto glyphs = Glyphs(list);
        ASSERT_EQ(glyphs.size(), 12u);  // three quads
        const float unit = w / 1080;
        // For text the first shape value is the scale from the atlas's base height to pixels.
        // Multiplied back, it gives the line height: 88 on the wide screen and 44 at half size.
        EXPECT_NEAR(glyphs[0]->shape[0] * GlyphAtlas::kBaseHeight, 88 * unit, 1e-3f);
        const ScreenRect r = Comp<RectTransform>("C/T").ScreenRectOn(screen);
        float lo = 1e9f, hi = -1e9f, bottom = 1e9f, top = -1e9f;
        for (const UiVertex* v : glyphs) {
            // The bounds cover the glyph quads, including their empty margins, not just the ink;
            // hence the slack in the checks below.
            lo = std::min(lo, v->x), hi = std::max(hi, v->x);
            bottom = std::min(bottom, v->y), top = std::max(top, v->y);
        }
        // Centred within the field margins, which are some pixels wide at this size.
        const float slack = GlyphAtlas::kPadding * unit * 88 / GlyphAtlas::kBaseHeight + 2;
        EXPECT_NEAR((lo + hi) * 0.5f, r.center().x, slack);
        EXPECT_GT(bottom, r.min.y - slack);
        EXPECT_LT(top, r.max().y + slack);
    }
}

TEST_F(UiPainterTest, WarmingMakesTheGlyphsOfHiddenPanelsBeforeTheyOpen) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "C", "components": {"Canvas": {}}, "children": [
      {"name": "Shop", "active": false, "components": {"RectTransform": {"sizeDelta": [400, 200]},
         "Text": {"text": "商店 99"}}}]}]})"));
    UiPainter painter(Fonts(), atlas);
    // The second argument adds characters that no text in the scene contains yet, here the 0.
    painter.Warm(scene, "0");
    // Made off the frame loop, packed when adopted.
    for (int i = 0; i < 500 && !atlas.made(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait above lasts at most 500 * 10 ms = 5 s. Finished glyphs do not enter the atlas by
    // themselves, so the count stays 0 until Adopt is called.
    EXPECT_EQ(atlas.glyphCount(), 0);
    atlas.Adopt();
    const int made = atlas.glyphCount();
    EXPECT_EQ(made, 5);  // 商, 店, the blank space, 9 and the extra 0
    Get("C/Shop")->SetActive(true);
    EXPECT_FALSE(Glyphs(Paint({1080, 1920})).empty());
    // Painting the opened panel adds nothing to the atlas, so each glyph it needed was already
    // there. Paint uses another painter, but on the same atlas.
    EXPECT_EQ(atlas.glyphCount(), made);
}

TEST_F(UiPainterTest, WorldLabelsFollowTheCameraAndShrinkWithDistance) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Far", "position": [0, 0, 20], "components": {"TextMesh": {"text": "8",
         "fontSize": 4}}},
      {"name": "Near", "position": [2, 0, 10], "components": {"TextMesh": {"text": "9",
         "fontSize": 4}}},
      {"name": "Behind", "position": [0, 0, -10], "components": {"TextMesh": {"text": "7",
         "fontSize": 4}}}]})"));
    const Vector2 screen(540, 960);
    // The camera stands at the origin and looks along +z, so the labels lie at depths 20, 10 and
    // -10.
    const glm::mat4 view = glm::lookAt(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    const glm::mat4 proj = glm::perspective(glm::radians(60.0f), screen.x / screen.y, 0.3f, 1000.f);
    UiDrawList list;
    UiPainter(Fonts(), atlas).PaintWorldLabels(scene, proj * view, screen, list);
    const auto glyphs = Glyphs(list);
    ASSERT_EQ(glyphs.size(), 8u);  // the one behind is left out; far drawn first
    // A line of fontSize * 0.25 = 1 world unit at distance d is h/2 / (d tan 30deg) pixels.
    const float tan30 = std::tan(glm::radians(30.0f));
    // The 60 degree field of view is vertical, so half the screen height, 480 pixels, covers d *
    // tan 30 world units. At depth 20 the line is about 41.6 pixels high, and at depth 10 twice
    // that, about 83.1.
    EXPECT_NEAR(glyphs[0]->shape[0] * GlyphAtlas::kBaseHeight, 480 / (20 * tan30), 0.5f);
    EXPECT_NEAR(glyphs[4]->shape[0] * GlyphAtlas::kBaseHeight, 480 / (10 * tan30), 0.5f);
    float farX = 0, nearX = 0;
    // Averages the four corners of each glyph for its centre. Far lies on the camera's axis, so it
    // must land in the middle of the screen, at 540 / 2 = 270.
    for (int i = 0; i < 4; ++i) farX += glyphs[i]->x / 4, nearX += glyphs[4 + i]->x / 4;
    EXPECT_NEAR(farX, 270, 3);
    // x = 2 at depth 10 lies left on screen: lookAt down +z mirrors x.
    EXPECT_NEAR(std::abs(nearX - 270), 2 / (10 * tan30 * 540 / 960) * 270, 3);
}

}  // namespace
}  // namespace hl::uitest
