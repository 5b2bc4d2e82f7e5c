#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace hl {

namespace {

// The rectangle and unit that a RectTransform's children are placed in.
struct Frame {
    ScreenRect rect;
    Vector2 unit{1, 1};
};

Frame ScreenFrame(const GameObject* canvasObject, const Vector2& screen) {
    Frame f;
    f.rect.size = screen;
    const Canvas* canvas = canvasObject ? canvasObject->GetComponent<Canvas>() : nullptr;
    const float scale = canvas ? canvas->ScaleFactor(screen) : 1.0f;
    f.unit = Vector2(scale, scale);
    return f;
}

Frame FrameOf(const RectTransform& rt, const Vector2& screen, int depth);

// The frame a RectTransform on `go` is placed in.
Frame ParentFrame(const GameObject& go, const Vector2& screen, int depth) {
    const Transform* parent = go.transform().parent();
    if (!parent) return ScreenFrame(nullptr, screen);
    const GameObject* pgo = parent->gameObject();
    if (const auto* prt = pgo->GetComponent<RectTransform>())
        return FrameOf(*prt, screen, depth + 1);
    return ScreenFrame(pgo, screen);
}

// The rectangle of rt and the unit of its children.
Frame FrameOf(const RectTransform& rt, const Vector2& screen, int depth) {
    const GameObject& go = *rt.gameObject();
    if (const auto* canvas = go.GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return ScreenFrame(&go, screen);
    // Scene hierarchies are shallow (the loader refuses deeper than 64); this guards cycles.
    if (depth > 256) return ScreenFrame(nullptr, screen);
    const Frame parent = ParentFrame(go, screen, depth);
    Frame f;
    f.rect = rt.Place(parent.rect, parent.unit, &f.unit);
    return f;
}

}  // namespace

ScreenRect RectTransform::Place(const ScreenRect& parent, const Vector2& unit,
                                Vector2* childUnit) const {
    const Vector3 s3 = transform()->localScale();
    const Vector2 scale(s3.x, s3.y);
    const Vector2 boxMin = parent.min + anchorMin * parent.size;
    const Vector2 boxMax = parent.min + anchorMax * parent.size;
    const Vector2 size = ((boxMax - boxMin) + sizeDelta * unit) * scale;
    const Vector2 pivotAt = boxMin + (boxMax - boxMin) * pivot + anchoredPosition * unit;
    if (childUnit) *childUnit = unit * scale;
    ScreenRect r;
    r.min = pivotAt - size * pivot;
    r.size = size;
    // A negative scale mirrors the element; keep the rectangle's size positive.
    for (int i = 0; i < 2; ++i)
        if (r.size[i] < 0) {
            r.min[i] += r.size[i];
            r.size[i] = -r.size[i];
        }
    return r;
}

ScreenRect RectTransform::ScreenRectOn(const Vector2& screenSize) const {
    return FrameOf(*this, screenSize, 0).rect;
}

Vector2 RectTransform::PixelsPerUnitOn(const Vector2& screenSize) const {
    return FrameOf(*this, screenSize, 0).unit;
}

ScreenRect RectTransform::screenRect() const {
    return ScreenRectOn(EventSystem::ScreenSizeOf(gameObject()->scene()));
}

}  // namespace hl
