// Screenshots through the real executable on Mesa's offscreen driver: what the world and the UI
// draw lands where and in the colours it should.
#include <cstdlib>

#include "AppFixture.h"
#include "support/PngImage.h"

namespace hl::test {
namespace {

using ::testing::HasSubstr;

// A red member in front of the camera, the fog a deep blue, and a green strip along the
// bottom of the UI (200 of 1920 reference pixels: the bottom 100 rows at 960).
constexpr const char* kShotScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, -4], "rotation": [8, 0, 0],
   "components": {"Camera": {"fieldOfView": 60}}},
  {"name": "VerticalFog", "position": [0, 0, 900], "rotation": [-90, 0, 0],
   "scale": [3000, 1, 3000], "components": {"MeshRenderer": {"mesh": "Plane", "color": "#2040C0"}}},
  {"name": "Member", "components": {"Animator": {}, "MeshRenderer": {"mesh": "Character", "color": "#FF2020"}}},
  {"name": "Canvas", "components": {"Canvas": {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}},
   "children": [
     {"name": "Strip", "components": {
        "RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                          "anchoredPosition": [0, 0], "sizeDelta": [0, 200]},
        "Image": {"color": "#20E020"}}}
   ]}
]})";

class AppScreenshot : public AppTest {
  protected:
    AppScreenshot() {
        // No display needed: Mesa draws into an offscreen surface.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
};

TEST_F(AppScreenshot, TheCrowdAndTheUiShowInTheirColoursOverTheFog) {
    WriteFile(dir_ / "shot.json", kShotScene);
    RunResult r = RunHordeline({"--headless", "--save-dir", SaveDir(), "--scene", Path("shot.json"),
                                "--frames", "5", "--screenshot", Path("shot.png")},
                               dir_.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    PngImage img;
    ASSERT_TRUE(img.Load(Path("shot.png")));
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);

    EXPECT_TRUE(img.Near(270, 940, 0x20, 0xE0, 0x20)) << "the UI strip along the bottom";
    EXPECT_TRUE(img.Near(20, 20, 0x20, 0x40, 0xC0, 10)) << "the fog colour behind the world";
    // The member stands in the middle of the view: its body is red, shaded but red.
    int red = 0;
    for (int y = 250; y < 800; ++y)
        for (int x = 170; x < 370; ++x) {
            const unsigned char* p = img.At(x, y);
            if (p[0] > 120 && p[1] < p[0] / 2 && p[2] < p[0] / 2) ++red;
        }
    EXPECT_GT(red, 2000) << "red pixels where the member stands";
}

TEST_F(AppScreenshot, TheGameSceneIsDrawnInAWindowToo) {
    // Without --headless: the player's window, here on the offscreen driver, run for a length.
    RunResult r = RunHordeline({"--save-dir", SaveDir(), "--window", "270x480", "--frames", "30",
                                "--screenshot", Path("game.png")},
                               dir_.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("window: 30 frames"));
    PngImage img;
    ASSERT_TRUE(img.Load(Path("game.png")));
    EXPECT_EQ(img.width, 270);
    EXPECT_EQ(img.height, 480);
    EXPECT_GT(img.Colours(), 200u) << "a drawn scene, not a cleared screen";
}

TEST_F(AppScreenshot, AScreenshotThatCannotBeWrittenIsAnError) {
    RunResult r = RunHordeline({"--headless", "--save-dir", SaveDir(), "--scene", ScenePath(),
                                "--frames", "1", "--screenshot", Path("no/such/folder/x.png")},
                               dir_.Path());
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("x.png"));
}

TEST_F(AppScreenshot, ABadWindowSizeIsRefusedWithWhatIsExpected) {
    for (const char* size : {"540", "0x960", "540x960x2", "wide", "99999x960"}) {
        SCOPED_TRACE(size);
        RunResult r = RunHordeline({"--headless", "--window", size, "--frames", "1"});
        EXPECT_EQ(r.status, 2);
        EXPECT_THAT(r.err, HasSubstr("WIDTHxHEIGHT"));
    }
}

}  // namespace
}  // namespace hl::test
