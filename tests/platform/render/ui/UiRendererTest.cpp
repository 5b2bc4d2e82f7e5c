// The UI drawn by the GPU: a real GL context with no display (SDL's offscreen video driver on
// Mesa), the picture read back and its colours checked where the elements are.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/render/RenderTypes.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/ui/UiRenderer.h"
#include "platform/services/EventsLog.h"
#include "platform/services/LocalAds.h"
#include "platform/services/Services.h"
#include "platform/services/Worker.h"
#include "platform/ui/UiTestKit.h"

namespace hl::uitest {
namespace {

// The window, the event system's screen size, the layout and the readback share this size, so a
// test's pixel position means the same in each of them.
constexpr int kWidth = 540, kHeight = 960;

struct Rgb {
    int r, g, b;
};

// The window and GL context are made once for the suite, since all its tests can draw into the
// same one. Each test loads its own scene and builds its own UiRenderer, then calls Render, which
// fills pixels_ for At and CountNear to read.
class UiRendererTest : public UiFixture {
  protected:
    static void SetUpTestSuite() {
        // The final 0 keeps a driver already set in the environment. The variable has to be in
        // place before SDL_InitSubSystem picks the driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // A failure here or below leaves context_ null, and SetUp turns that into a skip instead
        // of a failed test.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        // SDL applies these attributes when the window and context are created, so they must be
        // set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ =
            SDL_CreateWindow("ui", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
    }
    static void TearDownTestSuite() {
        // The context goes before the window it was made for. Both pointers are then cleared, so a
        // repeated run of the suite in this process cannot find stale ones.
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        context_ = nullptr;
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void SetUp() override {
        UiFixture::SetUp();
        RegisterRenderTypes(TypeRegistry::Get());
        // GTEST_SKIP returns from SetUp and gtest does not run the test body, so the GL calls
        // there can count on a current context.
        if (!context_) GTEST_SKIP() << "no GL context: " << SDL_GetError();
        SDL_GL_MakeCurrent(window_, context_);
        events().SetScreenSize(Vector2(kWidth, kHeight));
    }

    // Clears to a sky blue (and the depth to `worldDepth`, as if the world lay there), draws
    // the UI and reads the picture back.
    void Render(UiRenderer& ui, const glm::mat4& viewProjection = glm::mat4(1.0f),
                float worldDepth = 1) {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.5f, 0.8f, 1, 1);
        glClearDepth(worldDepth);
        // glClear leaves the depth buffer alone while depth writes are off, so they are turned on
        // first, whatever an earlier draw left set. Without this a second Render could keep the
        // first one's worldDepth.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Collect takes the scene and the camera matrix, while Draw gets only the size, so Collect
        // must come first in each frame.
        ui.Collect(scene, kWidth, kHeight, viewProjection);
        ui.Draw(kWidth, kHeight);
        pixels_.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        // This also catches GL errors raised earlier, in Collect or Draw. A failed ASSERT leaves
        // only this helper; the calling test carries on.
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // Bottom-left origin, as the UI lays out.
    Rgb At(int x, int y) const {
        // Four bytes per pixel, rows from the bottom up as glReadPixels gives them, so no flip is
        // needed. At(130, 200) reads from byte (200 * 540 + 130) * 4 = 432520. Nothing checks the
        // range: x must be below kWidth and y below kHeight.
        const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    // Counts the pixels whose three channels are each within the tolerance. x1 and y1 are
    // exclusive, and the box must lie within the picture.
    int CountNear(int x0, int y0, int x1, int y1, Rgb c, int tolerance) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb p = At(x, y);
                if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
                    std::abs(p.b - c.b) <= tolerance)
                    ++n;
            }
        return n;
    }

    static inline SDL_Window* window_ = nullptr;
    static inline SDL_GLContext context_ = nullptr;
    std::vector<unsigned char> pixels_;
};

void ExpectColour(Rgb got, Rgb want, int tolerance = 6) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

TEST_F(UiRendererTest, ButtonsBarsAndTextShowInTheirColoursWhereTheyAre) {
    // On 540x960 a layout unit is half a pixel.
    ASSERT_TRUE(Load(R"({"objects": [{"name": "C", "components": {"Canvas": {}}, "children": [
      {"name": "Start", "components": {"RectTransform": {"anchorMin": [0.5, 0],
         "anchorMax": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 360],
         "sizeDelta": [640, 190]}, "Image": {"color": "#2E7DF6"}, "Button": {}},
       "children": [{"name": "Label", "components": {"RectTransform": {"anchorMin": [0, 0],
         "anchorMax": [1, 1], "sizeDelta": [0, 0]}, "Text": {"text": "关卡 12", "fontSize": 80,
         "raycastTarget": false}}}]},
      {"name": "Off", "components": {"RectTransform": {"anchorMin": [0.5, 0],
         "anchorMax": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 1000],
         "sizeDelta": [640, 190]}, "Image": {"color": "#2E7DF6"},
         "Button": {"interactable": false}}},
      {"name": "Bar", "components": {"RectTransform": {"anchorMin": [0, 1], "anchorMax": [0, 1],
         "pivot": [0, 1], "anchoredPosition": [100, -100], "sizeDelta": [400, 40]},
         "Image": {"color": "#33CC66", "type": "Filled", "fillAmount": 0.5}}}]}]})"));
    UiRenderer ui;
    std::string error;
    ASSERT_TRUE(ui.Init(error)) << error;
    Render(ui);

    // The button spans x 110..430, y 180..275 on screen; its label sits in the middle.
    ExpectColour(At(130, 200), {0x2E, 0x7D, 0xF6});   // below the sheen
    ExpectColour(At(110, 275), {128, 204, 255}, 40);  // a rounded corner shows the sky
    // The clear colour in bytes: 0.5 * 255 rounds to 128, 0.8 * 255 is 204, and 1 gives 255.
    ExpectColour(At(20, 500), {128, 204, 255});
    const int white = CountNear(150, 190, 390, 265, {255, 255, 255}, 40);
    EXPECT_GT(white, 400) << "the label's white strokes";
    // White must stay the minority of the box, which tells strokes on a button from glyphs drawn
    // as solid blocks.
    EXPECT_GT(CountNear(150, 190, 390, 265, {0x2E, 0x7D, 0xF6}, 10), white);

    // The unusable button is paler and greyer than the usable one.
    const Rgb off = At(130, 570);
    // Blue minus red stands for how strong the colour is: 246 - 46 = 200 for the usable button.
    // This button starts 1000 units up, so it covers y 500..595 and the sample at 570 is inside
    // it.
    EXPECT_LT(off.b - off.r, 0xF6 - 0x2E);

    // The bar at x 50..250, y 890..910 is filled over its left half only.
    ExpectColour(At(70, 900), {0x33, 0xCC, 0x66});
    // Half of 200 pixels ends the fill at x 150, so 230 is in the empty half, where the sky must
    // show through.
    ExpectColour(At(230, 900), {128, 204, 255});
}

TEST_F(UiRendererTest, AWorldLabelHidesBehindNearerWorldButTheCanvasDoesNot) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": {"Camera": {}}},
      {"name": "Count", "position": [0, 0, 10], "components": {"TextMesh": {"text": "88",
         "fontSize": 8, "color": "#FFFFFF"}}},
      {"name": "C", "components": {"Canvas": {}}, "children": [
        {"name": "Gold", "components": {"RectTransform": {"anchorMin": [0, 1],
           "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [300, 120]},
           "Text": {"text": "88", "fontSize": 100, "color": "#FFFFFF",
           "alignment": "UpperLeft"}}}]}]})"));
    const glm::mat4 view = glm::lookAt(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    // With these planes a label 10 units away lands at a depth of about 0.97, so it passes against
    // a depth cleared to 1 and fails against 0.5.
    const glm::mat4 proj =
        glm::perspective(glm::radians(60.0f), float(kWidth) / kHeight, 0.3f, 1000.0f);
    UiRenderer ui;
    std::string error;
    ASSERT_TRUE(ui.Init(error)) << error;
    const auto labelWhite = [&] {
        return CountNear(kWidth / 2 - 100, kHeight / 2 - 100, kWidth / 2 + 100, kHeight / 2 + 100,
                         {255, 255, 255}, 30);
    };
    // The text's box of 300x120 units is 150x60 pixels in the top left corner, hence y from
    // kHeight - 60.
    const auto canvasWhite = [&] {
        return CountNear(0, kHeight - 60, 150, kHeight, {255, 255, 255}, 30);
    };
    Render(ui, proj * view, 1);  // nothing in the world
    EXPECT_GT(labelWhite(), 200);
    EXPECT_GT(canvasWhite(), 200);
    // A depth of 0.5 matches a surface only about 0.6 units from the camera, because perspective
    // depth is far from linear.
    Render(ui, proj * view, 0.5f);  // a wall just in front of the camera
    EXPECT_EQ(labelWhite(), 0);
    EXPECT_GT(canvasWhite(), 200);
}

TEST_F(UiRendererTest, ARewardedVideoCoversTheScreen) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "C", "components": {"Canvas": {}}, "children": [
      {"name": "Start", "components": {"RectTransform": {"sizeDelta": [640, 190]},
         "Image": {"color": "#FF0000"}}}]}]})"));
    EventsLog log;
    Worker worker;
    LocalAds ads(log, worker, true);
    Services::Set set;
    set.ads = &ads;
    // Render hands the renderer no ad service, so the ad has to be installed among the global
    // services to be drawn.
    Services::Install(set);
    ads.Initialize(AdUnits{{"b"}, {"i"}, {"r"}});
    // Initialize takes effect on the next Tick, so the service is started before the video is
    // asked for.
    ads.Tick();
    ads.ShowRewarded();
    UiRenderer ui;
    std::string error;
    ASSERT_TRUE(ui.Init(error)) << error;
    Render(ui);
    // The installed set points at the local ads object, so it is taken out before that object goes
    // out of scope.
    Services::Uninstall();
    // No red of the button under the ad, and the backdrop is dark.
    EXPECT_EQ(CountNear(0, 0, kWidth, kHeight, {255, 0, 0}, 30), 0);
    const Rgb corner = At(5, 5);
    // The sky would give 128 + 204 + 255 = 587 here, so a sum below 120 shows that the backdrop
    // reaches the corner.
    EXPECT_LT(corner.r + corner.g + corner.b, 120);
}

}  // namespace
}  // namespace hl::uitest
