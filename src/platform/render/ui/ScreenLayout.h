#pragma once
// What the canvases draw where on a screen of a given size, on the CPU: every shown graphic
// at the rectangle it is drawn at (a text at its lines, not at its whole element), in draw
// order. The renderer keeps the world's labels clear of it; tests check layouts with it.
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/ScreenRect.h"

namespace hl {

class FontSet;
class GameObject;
class Scene;

struct ScreenItem {
    enum class Kind { Text, Image, Button, Slider };
    const GameObject* object = nullptr;
    Kind kind = Kind::Image;
    ScreenRect rect;  // [px] what is drawn, turned by the element's rotation if any
    float alpha = 1;  // of its colour
};

std::vector<ScreenItem> LayOutCanvases(const Scene& scene, Vector2 screen, const FontSet& fonts);

// What the labels in the world keep clear of: every item that can be seen (not transparent)
// and does not cover nearly the whole screen as a backdrop does, and the banner if shown.
std::vector<ScreenRect> LabelKeepClear(const std::vector<ScreenItem>& items, Vector2 screen,
                                       const ScreenRect* banner);

}  // namespace hl
