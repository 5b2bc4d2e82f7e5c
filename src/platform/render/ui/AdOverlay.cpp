/*
 * Works out, paints and takes input for the ads of the local service. LayOutAdOverlay turns the
 * service's state into rectangles, flags and text; PaintAdOverlay draws from such a layout, and
 * AdOverlayPointer makes a new one for each event, so the controls are pressed where they are
 * drawn. Nothing is kept between calls. Positions are in pixels with y going up, so a y of 0 is
 * the bottom edge.
 */
#include "platform/render/ui/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Time.h"
#include "platform/data/StringTable.h"
#include "platform/render/ui/UiDrawList.h"
#include "platform/render/ui/UiPainter.h"
#include "platform/services/LocalAds.h"
#include "platform/services/Services.h"

namespace hl {

namespace {

constexpr float kFramesPerSecond = 60;
const Vector2 kReference(1080, 1920);

ScreenRect Rect(float x, float y, float w, float h) {
    return ScreenRect{Vector2(x, y), Vector2(w, h)};
}

// Laid out on a 1080x1920 reference that fits the screen, like a canvas that expands: a
// landscape window gets a strip of a phone's height, not a quarter of its own.
float Unit(Vector2 screen) {
    // The smaller ratio makes the whole reference fit: a 1920x1080 window gives min(1.78, 0.5625)
    // = 0.5625. A window with no area gives 1.
    return screen.x > 0 && screen.y > 0 ? std::min(screen.x / kReference.x, screen.y / kReference.y)
                                        : 1.0f;
}

}  // namespace

LocalAds* InstalledLocalAds() {
    return dynamic_cast<LocalAds*>(&Services::ads());
}

ScreenRect BannerStrip(Vector2 screen) {
    // The usual 320x50 strip, stretched to the width.
    return Rect(0, 0, screen.x, kReference.x * Unit(screen) * 50.0f / 320.0f);
}

AdOverlayLayout LayOutAdOverlay(const LocalAds& ads, Vector2 screen) {
    // Parts that do not apply keep their defaults, so read banner and fullScreen before the
    // rectangles that belong to them.
    AdOverlayLayout l;
    const float u = Unit(screen);
    l.unit = u;
    l.screen = screen;
    if (ads.bannerVisible()) {
        l.banner = true;
        l.bannerRect = BannerStrip(screen);
    }
    const auto showing = ads.showing();
    // A paused game shows its pause panel instead; the ad comes back, where it was, on resume.
    if (!showing || Time::timeScale == 0) return l;
    // Set only past the pause check, so during a pause AdOverlayPointer lets events through to the
    // pause panel.
    l.fullScreen = true;
    l.rewarded = showing->format == AdFormat::Rewarded;
    // The larger of the two keeps progress from going below 0 when an ad has more frames left than
    // the usual length. With 75 frames left of 300, progress is 0.75.
    const int total =
        std::max(showing->framesLeft, l.rewarded ? LocalAds::kWindowRewardedFrames
                                                 : LocalAds::kWindowInterstitialFrames);
    l.progress = total > 0 ? 1.0f - static_cast<float>(showing->framesLeft) / total : 1.0f;
    // Rounded up, so 60 frames left read as 1 second and 61 as 2; a running countdown never shows
    // 0.
    const int seconds = static_cast<int>(std::ceil(showing->framesLeft / kFramesPerSecond));
    if (showing->framesLeft > 0)
        l.countdown =
            Localize(l.rewarded ? "ad.reward_in" : "ad.ends_in", {std::to_string(seconds)});
    else
        l.countdown = Localize(l.rewarded ? "ad.reward_granted" : "ad.thanks");
    // Centred, then lifted by 60 units: at 1080x1920 the card spans x 110 to 970 and y 570 to
    // 1470, which leaves room below for the playback bar.
    const float cardW = 860 * u, cardH = std::min(900 * u, screen.y * 0.55f);
    l.card = Rect((screen.x - cardW) * 0.5f, (screen.y - cardH) * 0.5f + 60 * u, cardW, cardH);
    // Holds at exactly 0, so the service's count has to stop there: a negative one would show the
    // closing text without the control.
    l.closeShown = showing->framesLeft == 0;
    // Top right corner, with a margin of 170 - 130 = 40 units to both edges.
    l.closeRect = Rect(screen.x - 170 * u, screen.y - 170 * u, 130 * u, 130 * u);
    l.skipShown = showing->skippable;
    l.skipRect = Rect((screen.x - 360 * u) * 0.5f, 110 * u, 360 * u, 130 * u);
    return l;
}

// Emits the shapes back to front: backdrop, card, mark, texts, then the controls. Shape takes a
// centre and half extents, PaintText a whole rectangle.
void PaintAdOverlay(const AdOverlayLayout& l, UiPainter& painter, UiDrawList& out) {
    const glm::mat3 id(1.0f);
    const float u = l.unit;
    // The banner is left out while a full-screen ad is up.
    if (l.banner && !l.fullScreen) {
        const ScreenRect& b = l.bannerRect;
        out.Shape(id, b.center(), b.size * 0.5f, 0, UiShade::Box, {0.97f, 0.97f, 0.97f, 1});
        out.Shape(id, Vector2(b.center().x, b.max().y - 2 * u), Vector2(b.size.x * 0.5f, 2 * u), 0,
                  UiShade::Box, {0.75f, 0.75f, 0.78f, 1});
        const ScreenRect tag = Rect(b.min.x + 24 * u, b.center().y - 28 * u, 84 * u, 56 * u);
        out.Shape(id, tag.center(), tag.size * 0.5f, 10 * u, UiShade::Box, {1, 0.75f, 0.1f, 1});
        painter.PaintText(LocalizeView("ad.tag"), tag, 40 * u, TextAnchor::MiddleCenter,
                          {0.15f, 0.1f, 0, 1}, id, false, out);
        painter.PaintText(LocalizeView("ad.banner"), b, 46 * u, TextAnchor::MiddleCenter,
                          {0.2f, 0.22f, 0.3f, 1}, id, false, out);
    }
    if (!l.fullScreen) return;
    const Vector2 screen = l.screen;
    out.Shape(id, screen * 0.5f, screen * 0.5f, 0, UiShade::Box, {0.05f, 0.06f, 0.1f, 0.96f});

    // The "creative": a bright card with the ad's name, and its playback bar.
    const ScreenRect& c = l.card;
    const Color face = l.rewarded ? Color{1, 0.55f, 0.1f, 1} : Color{0.45f, 0.3f, 0.95f, 1};
    // The same box 14 units lower, in 60% of the face colour, shows as a darker rim under the
    // card.
    out.Shape(id, c.center() - Vector2(0, 14 * u), c.size * 0.5f, 48 * u, UiShade::Box,
              {face.r * 0.6f, face.g * 0.6f, face.b * 0.6f, 1});
    out.Shape(id, c.center(), c.size * 0.5f, 48 * u, UiShade::Box, face);
    out.Shape(id, c.center() + Vector2(0, c.size.y * 0.12f), Vector2(150 * u, 150 * u), 0,
              UiShade::Ellipse, {1, 1, 1, 0.9f});
    const Vector2 mark = c.center() + Vector2(0, c.size.y * 0.12f);
    if (l.rewarded) {
        // A triangle pointing right, like a play button.
        out.Polygon(
            id,
            {mark + Vector2(-45, -70) * u, mark + Vector2(75, 0) * u, mark + Vector2(-45, 70) * u},
            face);
    } else {
        // The centre comes first, then the rim: even points lie 95 units out, odd ones 40, 36
        // degrees apart from straight up. The last, at 450 degrees, falls on the first and closes
        // the star.
        std::vector<Vector2> star{mark};
        for (int i = 0; i <= 10; ++i) {
            const float a = (90 + 36.0f * i) * math::kDeg2Rad;
            const float r = (i % 2 == 0 ? 95.0f : 40.0f) * u;
            star.push_back(mark + Vector2(std::cos(a), std::sin(a)) * r);
        }
        out.Polygon(id, star, face);
    }
    painter.PaintText(LocalizeView(l.rewarded ? "ad.rewarded" : "ad.interstitial"),
                      Rect(c.min.x, c.min.y + 60 * u, c.size.x, 150 * u), 80 * u,
                      TextAnchor::MiddleCenter, {1, 1, 1, 1}, id, false, out);
    painter.PaintText(Localize("ad.network", {"LocalNetwork"}),
                      Rect(c.min.x, c.min.y + 10 * u, c.size.x, 70 * u), 40 * u,
                      TextAnchor::MiddleCenter, {1, 1, 1, 0.85f}, id, false, out);

    const ScreenRect bar = Rect(c.min.x, c.min.y - 70 * u, c.size.x, 18 * u);
    out.Shape(id, bar.center(), bar.size * 0.5f, 9 * u, UiShade::Box, {1, 1, 1, 0.2f});
    if (l.progress > 0) {
        // The filled part is placed by its centre, so half its width is added to keep the left end
        // fixed: a bar 860 wide at progress 0.5 gets w = 430, centred 215 from the left.
        const float w = bar.size.x * std::min(l.progress, 1.0f);
        out.Shape(id, Vector2(bar.min.x + w * 0.5f, bar.center().y), Vector2(w * 0.5f, 9 * u),
                  9 * u, UiShade::Box, {1, 1, 1, 0.9f});
    }
    painter.PaintText(l.countdown, Rect(40 * u, screen.y - 170 * u, screen.x * 0.6f, 130 * u),
                      56 * u, TextAnchor::MiddleLeft, {1, 1, 1, 0.9f}, id, false, out);

    if (l.skipShown) {
        const ScreenRect& s = l.skipRect;
        // A corner radius of half the height rounds the ends fully.
        out.Shape(id, s.center(), s.size * 0.5f, s.size.y * 0.5f, UiShade::Box, {1, 1, 1, 0.18f});
        painter.PaintText(Localize("ad.skip"), s, 56 * u, TextAnchor::MiddleCenter, {1, 1, 1, 1},
                          id, false, out);
    }
    if (l.closeShown) {
        const ScreenRect& s = l.closeRect;
        out.Shape(id, s.center(), s.size * 0.5f, 0, UiShade::Ellipse, {1, 1, 1, 0.95f});
        // A cross of two bars: no font needed for the one control that must always show.
        for (float angle : {45.0f, -45.0f})
            out.Shape(RotationAbout(s.center(), angle), s.center(), Vector2(s.size.x * 0.3f, 7 * u),
                      7 * u, UiShade::Box, {0.1f, 0.1f, 0.15f, 1});
    }
}

// Repeats the keys used by the layout and the painter, so a text added to either has to be added
// here too, or its glyphs are missing from the result.
std::string AdOverlayTexts() {
    std::string all;
    for (const char* key : {"ad.tag", "ad.banner", "ad.rewarded", "ad.interstitial",
                            "ad.reward_granted", "ad.thanks", "ad.skip"})
        all += Localize(key);
    for (const char* key : {"ad.reward_in", "ad.ends_in"}) all += Localize(key, {""});
    return all + Localize("ad.network", {"LocalNetwork"});
}

bool AdOverlayPointer(LocalAds& ads, OverlayPointer phase, Vector2 point, Vector2 screen) {
    const AdOverlayLayout l = LayOutAdOverlay(ads, screen);
    if (!l.fullScreen) return false;
    // Only a release acts, wherever the press began; Down and Move are taken without effect. With
    // just the banner up, the function has already returned false.
    if (phase == OverlayPointer::Up) {
        if (l.closeShown && l.closeRect.Contains(point))
            ads.Close();
        else if (l.skipShown && l.skipRect.Contains(point))
            ads.Skip();
    }
    return true;
}

}  // namespace hl
