/*
 * Turns UI elements and world labels into shapes, polygons and glyphs in a UiDrawList. For each
 * element PaintCanvases visits, PaintElement works out the unrotated rectangle and one rotation
 * matrix, then paints image, slider and text in that order, so later parts lie on top. Labels and
 * element texts both end in PaintText, which takes glyph positions from the layout cache and
 * pictures from the atlas. Clip and depth are modes of the draw list that stay on until cleared,
 * so the code that sets one also clears it.
 */
#include "platform/render/ui/UiPainter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SmallSort.h"
#include "platform/core/Transform.h"
#include "platform/render/TextMesh.h"
#include "platform/render/ui/FontSet.h"
#include "platform/render/ui/GlyphAtlas.h"
#include "platform/render/ui/TextLayout.h"
#include "platform/render/ui/UiIcons.h"
#include "platform/render/ui/Utf8.h"
#include "platform/render/ui/WorldLabels.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiHitTest.h"

namespace hl {

namespace {

Color Scaled(const Color& c, float rgb, float a = 1) {
    return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * a};
}

bool Contains(const std::string& s, const char* word) {
    return s.find(word) != std::string::npos;
}

struct Look {
    enum class Kind { Rect, Rounded, Ellipse, Triangle } kind = Kind::Rect;
    float roundness = 0;  // corner radius per half of the shorter side
    bool lip = false;
};

// The tests run on the lower-cased name and their order decides mixed names: "button_circle"
// becomes an ellipse, because the circle test comes before the button test. "ring" counts only at
// the start of a name, so "string" does not match it.
Look LookOf(const Image& image, bool isButton) {
    std::string name = image.sprite;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.empty())
        return isButton ? Look{Look::Kind::Rounded, 0.35f, true} : Look{Look::Kind::Rect, 0, false};
    if (Contains(name, "circle") || name.rfind("ring", 0) == 0 || Contains(name, "dot"))
        return {Look::Kind::Ellipse, 0, false};
    if (Contains(name, "needle") || Contains(name, "arrow") || Contains(name, "triangle"))
        return {Look::Kind::Triangle, 0, false};
    if (Contains(name, "button") || isButton) return {Look::Kind::Rounded, 0.35f, true};
    return {Look::Kind::Rounded, 0.25f, false};
}

// The amount is filled in for any image type; PaintElement passes the result on only when the
// image's type is Filled.
UiFill FillOf(const Image& image) {
    UiFill fill;
    fill.amount = image.clampedFill();
    switch (image.fillMethod) {
        case FillMethod::Horizontal:
            fill.method = UiFill::Method::Horizontal;
            break;
        case FillMethod::Vertical:
            fill.method = UiFill::Method::Vertical;
            break;
        case FillMethod::Radial360:
            fill.method = UiFill::Method::Radial360;
            break;
    }
    return fill;
}

void PaintLook(const Look& look, const glm::mat3& xf, const ScreenRect& r, const Color& color,
               const UiFill* fill, UiDrawList& out) {
    const Vector2 half = r.size * 0.5f;
    const Vector2 c = r.center();
    switch (look.kind) {
        case Look::Kind::Rect:
            out.Shape(xf, c, half, 0, UiShade::Box, color, fill);
            break;
        case Look::Kind::Rounded: {
            // A 200 x 60 box has a shorter half side of 30, so a roundness of 0.35 gives a radius
            // of 10.5 pixels.
            const float radius = look.roundness * std::min(half.x, half.y);
            // The lip is the same box shifted down and drawn first, so the face covers all but its
            // lowest band. A box 60 pixels tall shows 4.2 pixels of it; the floor of 2 takes over
            // below about 29 pixels.
            if (look.lip && !fill) {
                // A darker band under the face: the pressable look of mobile buttons.
                const float lip = std::max(2.0f, r.size.y * 0.07f);
                out.Shape(xf, c - Vector2(0, lip), half, radius, UiShade::Box, Scaled(color, 0.68f),
                          nullptr);
            }
            out.Shape(xf, c, half, radius, UiShade::Box, color, fill);
            if (look.lip && !fill) {
                // A soft sheen over the upper part of the face.
                std::vector<Vector2> upper;
                // The corners run counter-clockwise in element space and are then mapped to the
                // screen, where the clip works. The clip starts 8% of the height above the centre,
                // so the sheen covers the top 42%. The 2 extra pixels on the other sides keep the
                // clip from cutting the box's smooth edges.
                for (Vector2 p :
                     {Vector2(r.min.x - 2, c.y + r.size.y * 0.08f),
                      Vector2(r.max().x + 2, c.y + r.size.y * 0.08f),
                      Vector2(r.max().x + 2, r.max().y + 2), Vector2(r.min.x - 2, r.max().y + 2)})
                    upper.push_back(Vector2(xf * glm::vec3(p, 1)));
                out.SetClip(std::move(upper));
                out.Shape(xf, c, half, radius, UiShade::Box, {1, 1, 1, 0.13f * color.a});
                // The clip would otherwise cut everything painted after this button.
                out.ClearClip();
            }
            break;
        }
        case Look::Kind::Ellipse:
            out.Shape(xf, c, half, 0, UiShade::Ellipse, color, fill);
            break;
        case Look::Kind::Triangle:
            out.Polygon(xf, {r.min, Vector2(r.max().x, r.min.y), Vector2(c.x, r.max().y)}, color);
            break;
    }
}

// Draws the parts a slider has no images for. The track and fill are half as tall as the
// rectangle, with a radius equal to their half height, which gives round ends; the handle is a
// circle 0.9 of the height across.
void PaintSlider(const Slider& slider, const Image* ownImage, const glm::mat3& xf,
                 const ScreenRect& r, UiDrawList& out) {
    const Vector2 c = r.center();
    const float h = r.size.y;
    const float t = slider.normalizedValue();
    const Color dim = slider.interactable ? Color{1, 1, 1, 1} : Color{0.6f, 0.6f, 0.6f, 0.6f};
    if (!ownImage)
        out.Shape(xf, c, Vector2(r.size.x * 0.5f, h * 0.25f), h * 0.25f, UiShade::Box,
                  {0, 0, 0, 0.35f * dim.a});
    if (slider.fillImage) return;  // its own images show the value
    // On a slider 200 pixels wide, a value of 0.25 puts the handle's centre 50 pixels from the
    // left edge, and the fill is a box 50 pixels wide ending there.
    const float x = r.min.x + r.size.x * t;
    // At zero the fill would be a box of no width, so it is left out.
    if (t > 0) {
        const float w = x - r.min.x;
        out.Shape(xf, Vector2(r.min.x + w * 0.5f, c.y), Vector2(w * 0.5f, h * 0.25f), h * 0.25f,
                  UiShade::Box, {0.3f * dim.r, 0.85f * dim.g, 0.4f * dim.b, dim.a});
    }
    out.Shape(xf, Vector2(x, c.y), Vector2(h * 0.45f, h * 0.45f), 0, UiShade::Ellipse,
              {dim.r, dim.g, dim.b, dim.a});
}

// A picture under a fill: a dark silhouette of the whole, the picture itself on the filled
// part (a weapon filling up as the special offer comes nearer).
void PaintFilledIcon(const std::string& name, const glm::mat3& xf, const ScreenRect& r,
                     const Color& color, const UiFill* fill, UiDrawList& out) {
    // A full picture needs neither the silhouette nor clipping, so it is painted once.
    if (!fill || fill->amount >= 1) {
        PaintIcon(name, xf, r, color, out);
        return;
    }
    PaintIcon(name, xf, r, {0.12f, 0.13f, 0.18f, 0.45f * color.a}, out);
    // The whole picture is painted again for each convex piece, cut to that piece, because the
    // clip takes a single convex polygon.
    for (const std::vector<Vector2>& piece : FillPieces(r.min, r.size, *fill)) {
        std::vector<Vector2> clip;
        float area = 0;
        for (const Vector2& p : piece) clip.push_back(Vector2(xf * glm::vec3(p, 1)));
        for (size_t i = 0; i < clip.size(); ++i) {
            const Vector2 a = clip[i], b = clip[(i + 1) % clip.size()];
            // Sums to twice the signed area: the square (0,0), (1,0), (1,1), (0,1) gives 2. A
            // negative sum means the points run clockwise on the screen, as they do once a turn
            // about x or y mirrors the element, and the clip needs them counter-clockwise.
            area += a.x * b.y - b.x * a.y;
        }
        if (area < 0) std::reverse(clip.begin(), clip.end());
        out.SetClip(std::move(clip));
        PaintIcon(name, xf, r, color, out);
        out.ClearClip();
    }
}

}  // namespace

// Not being interactable wins over being pressed. Each channel then moves 65% of the way to the
// colour's grey and is darkened: pure red has a grey of 0.3, so its red becomes about 0.46 and its
// green and blue about 0.17.
Color ButtonTint(const Color& color, bool interactable, bool pressed) {
    if (!interactable) {
        const float grey = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
        const auto mix = [&](float v) { return math::Lerp(v, grey, 0.65f) * 0.85f; };
        return {mix(color.r), mix(color.g), mix(color.b), color.a * 0.6f};
    }
    return pressed ? Scaled(color, 0.8f) : color;
}

// Walks from the element up through its parents, stopping at a root canvas or at the first object
// without a RectTransform. Pivots are taken from unrotated rectangles, which fits because the
// element's own turn is applied first and those of its ancestors after it.
glm::mat3 UiPainter::ElementToScreen(const GameObject& element, Vector2 screen) {
    glm::mat3 m(1.0f);
    for (const Transform* t = &element.transform(); t; t = t->parent()) {
        const GameObject& go = *t->gameObject();
        const RectTransform* rt = go.GetComponent<RectTransform>();
        const Canvas* canvas = go.GetComponent<Canvas>();
        if (!rt || (canvas && canvas->isRootCanvas())) break;
        const Quaternion q = t->localRotation();
        // An unrotated level adds nothing to the matrix, so its rectangle need not be worked out.
        if (q == math::Identity()) continue;
        const ScreenRect r = rt->ScreenRectOn(screen);
        const Vector2 pivot = r.min + r.size * rt->pivot;
        // The rotation seen face on: turns about z rotate, turns about x or y foreshorten.
        const glm::mat3 q3 = glm::mat3_cast(q);
        // Keeps just the x and y of the turned axes. A turn of 60 degrees about y leaves 0.5 of
        // the x axis, so the element is drawn at half its width.
        glm::mat3 rot(1.0f);
        rot[0] = glm::vec3(q3[0].x, q3[0].y, 0);
        rot[1] = glm::vec3(q3[1].x, q3[1].y, 0);
        glm::mat3 toPivot(1.0f), back(1.0f);
        toPivot[2] = glm::vec3(-pivot, 1);
        back[2] = glm::vec3(pivot, 1);
        // Read from the right: what was gathered below, then pivot to origin, turn, and back.
        // Multiplying on the left is what makes an ancestor turn its already turned children.
        m = back * rot * toPivot * m;
    }
    return m;
}

void UiPainter::PaintText(std::string_view text, const ScreenRect& box, float pixelHeight,
                          TextAnchor alignment, const Color& color, const glm::mat3& toScreen,
                          bool wrap, UiDrawList& out) {
    // The negated comparisons also reject NaN, which would pass the plain opposite tests.
    if (text.empty() || !(pixelHeight >= 1) || !(color.a > 0) || fonts_.empty()) return;
    const TextBlock& block = layouts_.Layout(text, box, pixelHeight, alignment, wrap);
    // Screen pixels per pixel of the distance field, which turns lengths in the field into lengths
    // on the screen.
    const float fieldScale = pixelHeight / GlyphAtlas::kBaseHeight;
    // Thick enough to read over a bright sky; with the extra weight, inside the field's margin.
    const float margin = (GlyphAtlas::kPadding - 1.5f) * fieldScale;
    // Dark text on the light strips it is put on reads better without the dark edge.
    const float luminance = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    // White has a luminance of 1 and is outlined; at 40 pixels tall the outline is 2.8 wide unless
    // the margin caps it. The caps of 0.7 here and 0.3 on the weight add up to one margin, so both
    // together stay inside the field.
    const float outline =
        luminance < 0.45f ? 0.0f : std::clamp(pixelHeight * 0.07f, 0.0f, margin * 0.7f);
    // The CJK face has no bold cut: its strokes are thickened to sit with the bold Latin.
    const float weight = std::min(pixelHeight * 0.035f, margin * 0.3f);
    for (const LaidGlyph& g : block.glyphs) {
        const AtlasGlyph* a = atlas_.Find(fonts_, g.face, g.codepoint);
        // Each glyph carries its own pen position, so skipping one leaves the others where they
        // are.
        if (!a || a->blank) continue;
        const Vector2 size = a->size * pixelHeight;
        const Vector2 topLeft = g.pen + a->offset * pixelHeight;
        // The y axis points up, so the quad's min corner lies one glyph height below its top left.
        out.Glyph(toScreen, Vector2(topLeft.x, topLeft.y - size.y), size, a->uvMin, a->uvMax,
                  fieldScale, outline, g.face == 0 ? 0.0f : weight, color);
    }
}

void UiPainter::Warm(const Scene& scene, std::string_view extra) {
    if (fonts_.empty()) return;
    // Room is kept for what is actually drawn.
    if (atlas_.fullness() > 0.75f) return;
    // Decodes into the shared decoded_ buffer to reuse its memory, and asks for each character in
    // the face FaceFor picks for it.
    const auto warm = [&](std::string_view text) {
        DecodeUtf8(text, decoded_);
        for (char32_t c : decoded_) atlas_.Prefetch(fonts_, fonts_.FaceFor(c), c);
    };
    warm(extra);
    scene.ForEachOfType<Text>([&](const Text& t) { warm(t.text); });
    scene.ForEachOfType<TextMesh>([&](const TextMesh& t) { warm(t.text); });
}

void UiPainter::PaintWorldLabels(const Scene& scene, const glm::mat4& viewProjection,
                                 Vector2 screen, UiDrawList& out,
                                 const std::vector<ScreenRect>& keepClear) {
    std::vector<PlacedLabel>& labels = labels_;
    PlaceWorldLabels(scene, viewProjection, screen, layouts_, keepClear, labelRoom_, labels);
    // Far labels first, so the nearer ones lie on top; those kept on screen over everything.
    StableSortSmall(labels.begin(), labels.end(), [](const PlacedLabel& a, const PlacedLabel& b) {
        // Puts a before b when only b is on top. Labels at depths 0.2 and 0.9 and one on top are
        // thus drawn as 0.9, 0.2, then the one on top.
        if (a.onTop != b.onTop) return b.onTop;
        return a.depth > b.depth;
    });
    for (const PlacedLabel& l : labels) {
        if (l.onTop)
            out.ClearDepth();
        else
            out.SetDepth(l.depth);
        // An empty box with middle-centre alignment centres the text on the point. Wrapping is
        // off, since the box has no width to wrap to.
        PaintText(l.mesh->text, ScreenRect{l.at, Vector2(0, 0)}, l.pixelHeight,
                  TextAnchor::MiddleCenter, l.mesh->color, glm::mat3(1.0f), false, out);
    }
    // Whatever is added next, such as the canvases, must not be tested against the world.
    out.ClearDepth();
}

// Without a RectTransform the element covers the whole screen, and the unit is its canvas's scale,
// or 1 when it has no canvas either.
ScreenRect UiPainter::ElementRect(const GameObject& go, Vector2 screen, float& unit) {
    if (const RectTransform* rt = go.GetComponent<RectTransform>()) {
        unit = rt->PixelsPerUnitOn(screen).y;
        return rt->ScreenRectOn(screen);
    }
    const Canvas* canvas = go.GetComponent<Canvas>();
    unit = canvas ? canvas->ScaleFactor(screen) : 1.0f;
    return ScreenRect{{0, 0}, screen};
}

void UiPainter::PaintElement(GameObject& go, Vector2 screen, UiDrawList& out) {
    float unit = 1;
    const ScreenRect rect = ElementRect(go, screen, unit);
    if (!(rect.size.x > 0) || !(rect.size.y > 0)) return;  // scaled away
    const glm::mat3 xf = ElementToScreen(go, screen);

    const Button* button = go.GetComponent<Button>();
    const Image* image = go.GetComponent<Image>();
    if (image && image->enabled()) {
        Color color = image->color;
        // The tint goes to the image alone; a text on the same object keeps its own colour.
        if (button) color = ButtonTint(color, button->interactable, button->isPressed());
        const bool filled = image->type == ImageType::Filled;
        const UiFill fill = FillOf(*image);
        if (IsIcon(image->sprite))
            PaintFilledIcon(image->sprite, xf, rect, color, filled ? &fill : nullptr, out);
        else
            PaintLook(LookOf(*image, button != nullptr), xf, rect, color, filled ? &fill : nullptr,
                      out);
    }
    // An enabled image on the slider's object serves as its track, so PaintSlider is told of it
    // and draws none. A disabled one counts as missing.
    if (const Slider* slider = go.GetComponent<Slider>(); slider && slider->enabled())
        PaintSlider(*slider, image && image->enabled() ? image : nullptr, xf, rect, out);
    // Font sizes are in layout units: size 24 at 1.5 pixels per unit is laid out 36 pixels tall.
    if (const Text* text = go.GetComponent<Text>(); text && text->enabled())
        PaintText(text->text, rect, static_cast<float>(text->fontSize) * unit, text->alignment,
                  text->color, xf, true, out);
}

void UiPainter::PaintCanvases(const Scene& scene, Vector2 screen, UiDrawList& out) {
    // Passed by reference: a std::function holding the lambda itself would allocate.
    const auto paint = [&](GameObject& go, Canvas&) { PaintElement(go, screen, out); };
    ForEachUiElement(scene, std::cref(paint));
}

}  // namespace hl
