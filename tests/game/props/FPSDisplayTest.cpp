/*
 * Checks the frame-time label: its wording, the time it measures and its place on the screen. The
 * wording is tested on the static FormatLabel alone; the other tests place the display in a scene
 * and step it. The measured time is smoothed, so those tests run 300 frames before reading it.
 * Time scale and present interval are shared by the whole program and are put back after use.
 */
#include <gtest/gtest.h>

#include "PropsScene.h"
#include "game/props/FPSDisplay.h"
#include "platform/core/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hl::test {
namespace {

class FPSDisplayTest : public PropsScene {};

// The rate is the inverse of the frame time, rounded to a whole number: 1 / 0.0034 is 294.1 and
// shows 294. A frame time of 0 must show 0 fps and not divide.
TEST(FPSDisplayLabel, MillisecondsWithOneDecimalAndWholeFrames) {
    struct Case {
        float deltaTime;
        const char* text;
    };
    for (const Case& c : {Case{0.02f, "20.0 ms (50 fps)"}, Case{1 / 60.0f, "16.7 ms (60 fps)"},
                          Case{0.1f, "100.0 ms (10 fps)"}, Case{0.0034f, "3.4 ms (294 fps)"},
                          Case{0, "0.0 ms (0 fps)"}})
        EXPECT_EQ(FPSDisplay::FormatLabel(c.deltaTime), c.text) << c.deltaTime;
}

TEST_F(FPSDisplayTest, SettlesOnTheRealFrameTimeWhateverTheTimeScale) {
    ASSERT_TRUE(LoadProps());
    // Cleared first, so that the next check proves that placing the display sets the rate.
    Application::targetFrameRate = -1;
    GameObject& display = Place("FPSDisplay");
    EXPECT_EQ(Application::targetFrameRate, FPSDisplay::kTargetFrameRate);
    FPSDisplay& fps = Comp<FPSDisplay>(display, "Label");
    // At a quarter of the speed, game time moves only 0.005 s a frame; the label must still settle
    // on the real 0.02 s.
    Time::timeScale = 0.25f;
    for (int i = 0; i < 300; ++i) scene.Step(0.02f);
    Time::timeScale = 1;
    EXPECT_NEAR(fps.deltaTime, 0.02f, 1e-5f);
    EXPECT_EQ(Comp<Text>(display, "Label").text, "20.0 ms (50 fps)");
}

TEST_F(FPSDisplayTest, InAWindowTheRealTimeBetweenPresentsCountsNotTheFixedStep) {
    ASSERT_TRUE(LoadProps());
    GameObject& display = Place("FPSDisplay");
    // An unpaced window run steps by 1/60 s while each frame really takes 45 ms.
    Time::presentInterval = 0.045;
    for (int i = 0; i < 300; ++i) scene.Step(1 / 60.0f);
    Time::presentInterval = 0;
    EXPECT_EQ(Comp<Text>(display, "Label").text, "45.0 ms (22 fps)");
}

// Two percent of the height in whole pixels: 1920 gives 38.4 and so 38, 960 gives 19, 1600 gives
// 32.
TEST_F(FPSDisplayTest, LabelIsTwoPercentOfTheScreenHighAlongTheTopLeft) {
    ASSERT_TRUE(LoadProps());
    GameObject& display = Place("FPSDisplay");
    struct Case {
        Vector2 screen;
        int pixels;
    };
    for (const Case& c : {Case{{1080, 1920}, 38}, Case{{540, 960}, 19}, Case{{720, 1600}, 32}}) {
        SCOPED_TRACE(c.pixels);
        scene.System<EventSystem>().SetScreenSize(c.screen);
        // The layout follows the new screen size only after a frame.
        Step();
        const Text& text = Comp<Text>(display, "Label");
        const ScreenRect rect = Comp<RectTransform>(display, "Label").screenRect();
        const float scale = display.GetComponent<Canvas>()->ScaleFactor(c.screen);
        EXPECT_NEAR(rect.size.y, c.pixels, 0.01f);
        EXPECT_NEAR(rect.size.x, c.screen.x, 0.01f);
        EXPECT_NEAR(rect.min.x, 0, 0.01f);
        EXPECT_NEAR(rect.max().y, c.screen.y, 0.01f);
        // The font size is in canvas units; the scale factor turns it into screen pixels.
        EXPECT_NEAR(text.fontSize * scale, c.pixels, 0.5f);
        EXPECT_EQ(text.alignment, TextAnchor::UpperLeft);
        EXPECT_FALSE(text.raycastTarget);
        EXPECT_EQ(text.color, FPSDisplay::kTextColor);
    }
}

}  // namespace
}  // namespace hl::test
