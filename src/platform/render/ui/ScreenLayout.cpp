/*
 * Walks the scene's UI elements and lists the screen rectangle of each enabled image, slider and
 * text, then reduces that list to the areas world labels should avoid. Items follow the order of
 * the walk, and one element can add several. The value-returning overloads call the in-place ones,
 * which clear the caller's vector before filling it. Text goes through the layout cache, so its
 * item covers the laid-out lines.
 */
#include "platform/render/ui/ScreenLayout.h"

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/render/ui/FontSet.h"
#include "platform/render/ui/TextLayout.h"
#include "platform/render/ui/TextLayoutCache.h"
#include "platform/render/ui/UiPainter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiHitTest.h"

namespace hl {

namespace {

// Below this opacity an item does not hide the world (an invisible touch surface).
constexpr float kSeenAlpha = 0.05f;
// A backdrop dims the whole world, labels included, rather than covering a part of it.
constexpr float kBackdropShare = 0.9f;

// The screen rectangle around `r` turned by `xf`.
ScreenRect Bounds(const ScreenRect& r, const glm::mat3& xf) {
    // Start inverted so the first corner sets both ends. A 100x20 box turned by 90 degrees comes
    // out as 20x100.
    Vector2 lo(1e30f), hi(-1e30f);
    for (const Vector2 p :
         {r.min, Vector2(r.max().x, r.min.y), r.max(), Vector2(r.min.x, r.max().y)}) {
        const Vector2 q = Vector2(xf * glm::vec3(p, 1));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    return ScreenRect{lo, hi - lo};
}

}  // namespace

std::vector<ScreenItem> LayOutCanvases(const Scene& scene, Vector2 screen, const FontSet& fonts) {
    std::vector<ScreenItem> items;
    TextLayoutCache layouts(fonts);
    LayOutCanvases(scene, screen, layouts, items);
    return items;
}

void LayOutCanvases(const Scene& scene, Vector2 screen, TextLayoutCache& layouts,
                    std::vector<ScreenItem>& items) {
    items.clear();
    const FontSet& fonts = layouts.fonts();
    const auto layOut = [&](GameObject& go, Canvas&) {
        float unit = 1;
        const ScreenRect rect = UiPainter::ElementRect(go, screen, unit);
        if (!(rect.size.x > 0) || !(rect.size.y > 0)) return;  // scaled away, as when drawn
        const glm::mat3 xf = UiPainter::ElementToScreen(go, screen);
        if (const Image* image = go.GetComponent<Image>(); image && image->enabled()) {
            // A button is reported only through an enabled image on the same object, and in place
            // of the image item.
            const bool button = go.GetComponent<Button>() != nullptr;
            items.push_back({&go, button ? ScreenItem::Kind::Button : ScreenItem::Kind::Image,
                             Bounds(rect, xf), image->color.a});
        }
        if (const Slider* slider = go.GetComponent<Slider>(); slider && slider->enabled())
            items.push_back({&go, ScreenItem::Kind::Slider, Bounds(rect, xf), 1});
        const Text* text = go.GetComponent<Text>();
        // The font size is scaled by the element's unit: size 20 at unit 1.5 is laid out at 30 px.
        // Below 1 px the text is skipped.
        const float px = text ? static_cast<float>(text->fontSize) * unit : 0;
        if (text && text->enabled() && !text->text.empty() && px >= 1 && !fonts.empty()) {
            // The block belongs to the cache and lasts only until its next Layout call, so its
            // bounds are turned and copied at once.
            const TextBlock& block = layouts.Layout(text->text, rect, px, text->alignment);
            items.push_back({&go, ScreenItem::Kind::Text, Bounds(block.bounds, xf), text->color.a});
        }
    };
    // By reference: a std::function holding the lambda itself would allocate every frame.
    ForEachUiElement(scene, std::cref(layOut));
}

std::vector<ScreenRect> LabelKeepClear(const std::vector<ScreenItem>& items, Vector2 screen,
                                       const ScreenRect* banner) {
    std::vector<ScreenRect> out;
    LabelKeepClear(items, screen, banner, out);
    return out;
}

void LabelKeepClear(const std::vector<ScreenItem>& items, Vector2 screen, const ScreenRect* banner,
                    std::vector<ScreenRect>& out) {
    out.clear();
    // Compared as an area: on 1920x1080 the limit is 1,866,240 square pixels, so a 1920x900 panel
    // is still kept clear. Parts of an item beyond the screen count too.
    const float backdrop = kBackdropShare * screen.x * screen.y;
    for (const ScreenItem& item : items)
        if (item.alpha > kSeenAlpha && item.rect.size.x * item.rect.size.y < backdrop)
            out.push_back(item.rect);
    // Added without the opacity and size tests.
    if (banner) out.push_back(*banner);
}

}  // namespace hl
