#pragma once
// A level of the shipped game played in-process as the autoplay driver plays it, on the real
// local services and a real save file, and what its screen shows at a frame on screens of any
// shape: the canvases' items, the banner strip and the labels in the world, placed as the
// renderer places them, through the game's own camera.
#include <functional>
#include <string>
#include <vector>

#include "platform/render/ui/ScreenLayout.h"
#include "platform/render/ui/WorldLabels.h"
#include "support/GameServicesFixture.h"

namespace hl {
class FontSet;
}

namespace hl::test {

// The shapes a layout must hold on: a tall phone (9:19.5), a phone (9:16), a tablet (3:4) and a
// landscape desktop window (16:9); and two odd windows the game was once seen to break in.
struct ScreenShape {
    const char* name;
    Vector2 size;
};
inline constexpr ScreenShape kScreenShapes[] = {{"9x19.5", {1080, 2340}},
                                                {"9x16", {1080, 1920}},
                                                {"3x4", {1536, 2048}},
                                                {"16x9", {1920, 1080}}};
inline constexpr ScreenShape kOddWindows[] = {{"900x700", {900, 700}}, {"360x1280", {360, 1280}}};

struct ScreenNow {
    Vector2 size{0, 0};
    std::vector<ScreenItem> items;    // the canvases', in draw order
    ScreenRect banner;                // the strip the banner takes, whether it shows or not
    std::vector<PlacedLabel> labels;  // the world's labels that are drawn
    glm::mat4 viewProjection{1.0f};

    // The item of the canvas text or graphic at `path`, or null when it is not drawn.
    const ScreenItem* Item(const std::string& path, ScreenItem::Kind kind) const;
    // The box around every item drawn at `path` and below it; empty when none is.
    ScreenRect Around(const std::string& path) const;
    // Where a point of the world lies on the screen [px]; false when behind the camera.
    bool Project(const Vector3& world, Vector2& at) const;
};

class LevelScreen : public GameServicesFixture {
  protected:
    void SetUp() override;

    // The game scene loaded at level `level` (1-based) for a player who has won the levels
    // before it, with every upgrade at level 1, no gold, no sound; then its first frames.
    // `from`/`to`: a text of the scene file replaced first, as --set would switch a value.
    void LoadLevel(int level, const std::string& from = "", const std::string& to = "");
    // Presses start and steers the crowd as the autoplay driver does, calling `onFrame` after
    // every frame, until the level is won or lost (true) or `limit` seconds have passed.
    bool PlayLevel(const std::function<void()>& onFrame, double limit = 300);
    // What a screen of `size` pixels shows now.
    ScreenNow Screen(Vector2 size) const;

    static const FontSet& Fonts();
};

}  // namespace hl::test
