#include "platform/ui/UiHitTest.h"

#include <algorithm>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SmallSort.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace hl {

namespace {

void Walk(GameObject& go, Canvas& canvas, const std::function<void(GameObject&, Canvas&)>& fn) {
    if (!go.activeInHierarchy()) return;
    fn(go, canvas);
    for (Transform* child : go.transform().children()) {
        GameObject& c = *child->gameObject();
        // Clip data and other plain objects hold no elements below them.
        if (c.GetComponent<RectTransform>()) Walk(c, canvas, fn);
    }
}

bool CatchesPointer(const GameObject& go) {
    for (Graphic* g : go.GetComponents<Graphic>())
        if (g->raycastTarget && g->enabled()) return true;
    return false;
}

}  // namespace

void ForEachUiElement(const Scene& scene, const std::function<void(GameObject&, Canvas&)>& fn) {
    // The shown root canvases, by sorting order, then in the order they were made. Kept from
    // call to call, so that a frame does not allocate.
    static std::vector<Canvas*> canvases;
    const size_t first = canvases.size();  // a nested call keeps what the outer one found
    scene.ForEachEnabled<Canvas>([&](Canvas& c) {
        if (c.isRootCanvas()) canvases.push_back(&c);
    });
    StableSortSmall(
        canvases.begin() + static_cast<std::ptrdiff_t>(first), canvases.end(),
        [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    const size_t last = canvases.size();
    struct Restore {
        std::vector<Canvas*>& list;
        size_t size;
        ~Restore() { list.resize(size); }
    } restore{canvases, first};
    for (size_t i = first; i < last; ++i) {
        Canvas* canvas = canvases[i];
        GameObject& root = *canvas->gameObject();
        fn(root, *canvas);
        for (Transform* child : root.transform().children()) {
            GameObject& c = *child->gameObject();
            if (c.GetComponent<RectTransform>()) Walk(c, *canvas, fn);
        }
    }
}

GameObject* HitTest(const Scene& scene, const Vector2& point, const Vector2& screenSize) {
    GameObject* top = nullptr;
    ForEachUiElement(scene, [&](GameObject& go, Canvas&) {
        if (!CatchesPointer(go)) return;
        const RectTransform* rt = go.GetComponent<RectTransform>();
        const ScreenRect r = rt ? rt->ScreenRectOn(screenSize) : ScreenRect{{0, 0}, screenSize};
        if (r.Contains(point)) top = &go;
    });
    return top;
}

}  // namespace hl
