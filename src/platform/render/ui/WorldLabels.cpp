#include "platform/render/ui/WorldLabels.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/TextMesh.h"
#include "platform/render/ui/FontSet.h"
#include "platform/render/ui/TextLayout.h"

namespace hl {

namespace {

// How far towards the camera a label's depth is tested, per its line height: enough for its
// lower half over the ground in front of it, little enough that a label sinking with its gate
// soon goes under.
constexpr float kDepthPull = 0.5f;
// [share of the screen's shorter side] kept between a label kept on screen and the screen's
// edges or the UI.
constexpr float kMargin = 0.02f;
// [share of the screen's height] the tallest line of a label kept on screen.
constexpr float kKeptMaxHeight = 0.06f;

ScreenRect Shifted(ScreenRect r, Vector2 by) {
    r.min += by;
    return r;
}

// The shift that brings `r` inside `area` (a rectangle too big for it stays centred on it).
Vector2 IntoArea(const ScreenRect& r, const ScreenRect& area) {
    Vector2 shift(0, 0);
    for (int i = 0; i < 2; ++i) {
        if (r.size[i] >= area.size[i])
            shift[i] = area.center()[i] - r.center()[i];
        else if (r.min[i] < area.min[i])
            shift[i] = area.min[i] - r.min[i];
        else if (r.max()[i] > area.max()[i])
            shift[i] = area.max()[i] - r.max()[i];
    }
    return shift;
}

// The vertical shift that takes `r` out of `c`, up or down, whichever is the shorter way (up
// first when `upFirst`) that keeps it inside `area`.
float OutOf(const ScreenRect& r, const ScreenRect& c, const ScreenRect& area, float gap,
            bool upFirst) {
    const float up = c.max().y + gap - r.min.y;
    const float down = r.max().y - (c.min.y - gap);
    const bool upFits = r.max().y + up <= area.max().y;
    const bool downFits = r.min.y - down >= area.min.y;
    const bool goUp = upFits && (!downFits || upFirst || up <= down);
    return goUp ? up : -down;
}

// A label kept on screen: inside the view, out of every rectangle of the UI it meets, and
// above the labels kept before it (below them when there is no room above).
ScreenRect KeepOnScreen(ScreenRect r, const ScreenRect& area, const std::vector<ScreenRect>& ui,
                        const std::vector<ScreenRect>& kept, float gap) {
    r = Shifted(r, IntoArea(r, area));
    for (int pass = 0; pass < 8; ++pass) {
        bool moved = false;
        for (const std::vector<ScreenRect>* list : {&ui, &kept})
            for (const ScreenRect& c : *list) {
                if (!r.Overlaps(c)) continue;
                r.min.y += OutOf(r, c, area, gap, list == &kept);
                moved = true;
            }
        if (!moved) break;
    }
    return Shifted(r, IntoArea(r, area));
}

bool OverlapsAny(const ScreenRect& r, const std::vector<ScreenRect>& others) {
    return std::any_of(others.begin(), others.end(),
                       [&](const ScreenRect& o) { return r.Overlaps(o); });
}

}  // namespace

std::vector<PlacedLabel> PlaceWorldLabels(const Scene& scene, const glm::mat4& viewProjection,
                                          Vector2 screen, const FontSet& fonts,
                                          const std::vector<ScreenRect>& keepClear) {
    std::vector<PlacedLabel> labels;
    if (fonts.empty() || !(screen.x > 0) || !(screen.y > 0)) return labels;
    const glm::mat4 inverse = glm::inverse(viewProjection);
    scene.ForEachObject([&](GameObject& go) {
        if (!go.activeInHierarchy()) return;
        const TextMesh* mesh = go.GetComponent<TextMesh>();
        if (!mesh || !mesh->enabled() || mesh->text.empty() || !(mesh->color.a > 0)) return;
        const Vector3 world = go.transform().TransformPoint(mesh->offset);
        const glm::vec4 clip = viewProjection * glm::vec4(world, 1);
        if (!(clip.w > 1e-4f)) return;  // behind the camera
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        if (ndc.z > 1) return;
        if (!mesh->keepOnScreen && (std::abs(ndc.x) > 2 || std::abs(ndc.y) > 2)) return;
        // Pixels per world unit at the label's depth: unproject a step up the screen.
        const float step = 0.01f;
        const glm::vec4 up = inverse * glm::vec4(ndc.x, ndc.y + step, ndc.z, 1);
        if (!(std::abs(up.w) > 1e-8f)) return;
        const float worldStep = glm::length(glm::vec3(up) / up.w - world);
        if (!(worldStep > 0)) return;
        const float pixelsPerUnit = step * 0.5f * screen.y / worldStep;
        const float lineHeight = mesh->fontSize * kWorldUnitsPerFontSize;
        // One kept on screen may have risen close to the camera: it stays a label, not a wall.
        const float px = std::min(lineHeight * pixelsPerUnit,
                                  screen.y * (mesh->keepOnScreen ? kKeptMaxHeight : 0.25f));
        if (!(px >= 3)) return;
        // Tested against the world's depth a little in front of its place, so the ground or
        // a wall hides it (a sunk gate's label goes with the gate) but its own gate does not.
        const glm::vec4 nearPoint = inverse * glm::vec4(ndc.x, ndc.y, -1, 1);
        const Vector3 toEye = glm::vec3(nearPoint) / nearPoint.w - world;
        const float distance = glm::length(toEye);
        const Vector3 pulled =
            distance > 0
                ? world + toEye * (std::min(kDepthPull * lineHeight, distance * 0.5f) / distance)
                : world;
        const glm::vec4 pc = viewProjection * glm::vec4(pulled, 1);
        PlacedLabel l;
        l.object = &go;
        l.mesh = mesh;
        l.at = (Vector2(ndc) * 0.5f + 0.5f) * screen;
        l.pixelHeight = px;
        l.rect = LayoutText(fonts, mesh->text, ScreenRect{l.at, Vector2(0, 0)}, px,
                            TextAnchor::MiddleCenter, false)
                     .bounds;
        l.depth = pc.w > 1e-4f ? math::Clamp(pc.z / pc.w, -1, 1) : -1;
        l.distance = ndc.z;
        l.onTop = mesh->keepOnScreen;
        labels.push_back(l);
    });

    const float gap = kMargin * std::min(screen.x, screen.y);
    const ScreenRect area{Vector2(gap, gap), screen - Vector2(2 * gap, 2 * gap)};
    std::vector<PlacedLabel> placed;
    std::vector<ScreenRect> taken;
    for (PlacedLabel& l : labels) {
        if (!l.onTop) continue;
        const ScreenRect r = KeepOnScreen(l.rect, area, keepClear, taken, gap);
        l.at += r.min - l.rect.min;
        l.rect = r;
        taken.push_back(r);
        placed.push_back(l);
    }
    std::stable_sort(labels.begin(), labels.end(), [](const PlacedLabel& a, const PlacedLabel& b) {
        return a.distance < b.distance;
    });
    const ScreenRect whole{{0, 0}, screen};
    for (const PlacedLabel& l : labels) {
        if (l.onTop || !l.rect.Inside(whole) || OverlapsAny(l.rect, keepClear) ||
            OverlapsAny(l.rect, taken))
            continue;
        taken.push_back(l.rect);
        placed.push_back(l);
    }
    return placed;
}

}  // namespace hl
