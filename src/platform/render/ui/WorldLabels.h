#pragma once
// Where the labels in the world (TextMesh) are drawn in a frame, on the CPU so that what is
// drawn and what tests measure agree. Each shown label is projected from the camera and sized
// by its distance. Labels kept on screen come first, in scene order: each is moved inside the
// view, out of the rectangles the UI keeps for itself and above the kept labels before it, and
// is never left out. Then the others, nearest first: one that would be cut off by the screen's
// edge or lie over the UI, a kept label or a nearer label is left out for the frame, so that no
// two texts are ever drawn over each other.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/ScreenRect.h"

namespace hl {

class FontSet;
class GameObject;
class Scene;
class TextMesh;

// World units of line height per TextMesh.fontSize.
inline constexpr float kWorldUnitsPerFontSize = 0.25f;

struct PlacedLabel {
    const GameObject* object = nullptr;
    const TextMesh* mesh = nullptr;
    Vector2 at{0, 0};       // [px] the text's centre
    float pixelHeight = 0;  // [px] its line height
    ScreenRect rect;        // [px] its line boxes
    float depth = 0;        // [-1..1] where it is depth-tested against the world, unless onTop
    float distance = 0;     // [-1..1] depth of its place, for the drawing order
    bool onTop = false;     // drawn over the world: the labels kept on screen
};

// `keepClear`: screen rectangles (pixels, bottom-left origin) the UI draws over the world.
std::vector<PlacedLabel> PlaceWorldLabels(const Scene& scene, const glm::mat4& viewProjection,
                                          Vector2 screen, const FontSet& fonts,
                                          const std::vector<ScreenRect>& keepClear);

}  // namespace hl
