#pragma once
// Which UI element is where. Draw order: root canvases by sortingOrder (equal orders in
// hierarchy order), and inside a canvas depth first, a parent before its children and earlier
// siblings before later ones; what is drawn later lies on top and is hit first.
#include <functional>

#include "platform/core/Math.h"

namespace hl {

class Canvas;
class GameObject;
class Scene;

// Every shown element in draw order, with its root canvas: the root canvases, and the objects
// reached from them through RectTransforms only (an object without one, such as a clip of an
// AnimationPlayer, ends the walk). Elements under a disabled canvas are left out.
void ForEachUiElement(const Scene& scene, const std::function<void(GameObject&, Canvas&)>& fn);

// The topmost shown element at a screen point (pixels, bottom-left origin) that catches the
// pointer: it has an enabled Graphic with raycastTarget on and its rectangle contains the
// point. Null when there is none.
GameObject* HitTest(const Scene& scene, const Vector2& point, const Vector2& screenSize);

}  // namespace hl
