#pragma once
// What the local ad service shows on a desktop: the banner strip along the bottom, and the
// full-screen interstitial and rewarded screens with their countdown, a skip control while a
// rewarded video counts down, and a close control once the countdown is over. While a
// full-screen ad is up it takes every pointer event, as a real ad would.
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/ScreenRect.h"

namespace hl {

class LocalAds;
class UiDrawList;
class UiPainter;

struct AdOverlayLayout {
    bool banner = false;
    ScreenRect bannerRect;
    bool fullScreen = false;
    bool rewarded = false;
    ScreenRect card;
    float progress = 0;  // [0..1] of the countdown
    std::string countdown;
    bool closeShown = false;
    ScreenRect closeRect;
    bool skipShown = false;
    ScreenRect skipRect;
    float unit = 1;  // pixels per reference pixel (of a 1080x1920 screen fitted in)
    Vector2 screen{0, 0};
};

AdOverlayLayout LayOutAdOverlay(const LocalAds& ads, Vector2 screen);
// Where the banner strip lies on a screen of this size, whether it shows or not: panels keep
// clear of it.
ScreenRect BannerStrip(Vector2 screen);
void PaintAdOverlay(const AdOverlayLayout& layout, UiPainter& painter, UiDrawList& out);
// Every text the overlay may show, in the installed language, numbers left out: its glyphs
// can be made before the first ad shows.
std::string AdOverlayTexts();

enum class OverlayPointer { Down, Move, Up };
// The window's pointer events pass here first: true when the overlay took the event (the game
// must not see it). A release on the close or skip control ends the ad.
bool AdOverlayPointer(LocalAds& ads, OverlayPointer phase, Vector2 point, Vector2 screen);

// The installed ad service when it is the local one, else null.
LocalAds* InstalledLocalAds();

}  // namespace hl
