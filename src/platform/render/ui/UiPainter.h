#pragma once
// Turns the scene's UI into a draw list on the CPU: the labels in the world, projected from
// the camera, then every shown element of every root canvas in the order hit testing uses, at
// the rectangles hit testing uses (rotation, which hit testing ignores, turns the drawing
// about each element's pivot).
//
// Looks that the UI model leaves open:
//   Image with no picture   a plain rectangle; on a button, a rounded one with a darker lip
//   Image pictures          registered icons by name (UiIcons.h; a fill shows a silhouette
//                           filling up), else shapes: "circle" or "ring..." an ellipse,
//                           "needle"/"arrow"/"triangle" a triangle pointing up, names with
//                           "button" a rounded button with a lip, any other name a rounded tile
//   Button                  pressed darkens its image, not interactable greys it out
//   Slider without images   a track, a fill and a round handle
//   Text                    bold, light text with a soft dark outline so it reads over the
//                           world; the Text.font name is not used (one bold face, CJK after)
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/ui/TextLayoutCache.h"
#include "platform/render/ui/UiDrawList.h"
#include "platform/render/ui/WorldLabels.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/Text.h"

namespace hl {

class FontSet;
class GameObject;
class GlyphAtlas;
class Scene;

class UiPainter {
  public:
    UiPainter(const FontSet& fonts, GlyphAtlas& atlas)
        : fonts_(fonts), atlas_(atlas), layouts_(fonts) {}

    // Texts laid out by this painter, kept while they are drawn from frame to frame.
    TextLayoutCache& layouts() { return layouts_; }
    // Called once before each frame's painting.
    void NextFrame() { layouts_.NextFrame(); }

    // The labels in the world where PlaceWorldLabels puts them, clear of `keepClear`: the
    // far ones first, each tested against the world's depth, then those kept on screen over it.
    void PaintWorldLabels(const Scene& scene, const glm::mat4& viewProjection, Vector2 screen,
                          UiDrawList& out, const std::vector<ScreenRect>& keepClear = {});
    void PaintCanvases(const Scene& scene, Vector2 screen, UiDrawList& out);
    // Has the glyphs of every text in the scene, shown or not, and of `extra` made off the
    // frame loop (GlyphAtlas::Prefetch): panels that open later draw without a pause.
    void Warm(const Scene& scene, std::string_view extra = {});

    void PaintText(std::string_view text, const ScreenRect& box, float pixelHeight,
                   TextAnchor alignment, const Color& color, const glm::mat3& toScreen, bool wrap,
                   UiDrawList& out);

    // Element space to screen: the rotations of the element and of its UI ancestors, each about
    // its own pivot. Identity when nothing is rotated.
    static glm::mat3 ElementToScreen(const GameObject& element, Vector2 screen);
    // Where an element is drawn before rotation: its RectTransform's rectangle, or the whole
    // screen for a root canvas; `unit` gets the pixels per layout unit of its text.
    static ScreenRect ElementRect(const GameObject& element, Vector2 screen, float& unit);

  private:
    void PaintElement(GameObject& element, Vector2 screen, UiDrawList& out);

    const FontSet& fonts_;
    GlyphAtlas& atlas_;
    TextLayoutCache layouts_;
    WorldLabelRoom labelRoom_;
    std::vector<PlacedLabel> labels_;
    std::u32string decoded_;
};

// The look of a button's image in its state.
Color ButtonTint(const Color& color, bool interactable, bool pressed);

}  // namespace hl
