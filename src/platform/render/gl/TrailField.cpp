/*
 * Keeps a queue of recent positions per trail, ages it, and appends the triangles of its ribbon to
 * the RenderList. BeginFrame must run once per frame before the Emit calls: it stores the time
 * step they age points by, and advances the frame number that tells a trail's first Emit of the
 * frame from a repeat.
 */
#include "platform/render/gl/TrailField.h"

#include <algorithm>

#include "platform/render/TrailRenderer.h"
#include "platform/render/gl/RenderList.h"

namespace hl {

namespace {
constexpr float kMinStep = 0.05f;  // [u] closer points add nothing but triangles
}

void TrailField::BeginFrame(float dt) {
    dt_ = std::max(dt, 0.0f);
    ++frame_;
    // A trail last seen in frame 7 survives the start of frame 8 and is dropped at the start of
    // frame 9.
    std::erase_if(trails_, [&](const auto& entry) { return entry.second.seen + 1 < frame_; });
}

void TrailField::Emit(const TrailRenderer& r, const Vector3& position,
                      const Vector3& cameraPosition, RenderList& out) {
    Trail& t = trails_[Key(r.Id())];
    // A second Emit in the same frame only builds the ribbon again, so points do not age twice.
    if (t.seen != frame_) {
        t.seen = frame_;
        if (r.clearCount != t.clearCount) {
            t.points.clear();
            t.clearCount = r.clearCount;
        }
        for (Point& p : t.points) p.age += dt_;
        while (!t.points.empty() && t.points.back().age > r.time) t.points.pop_back();
        // Distance is measured from points[1], since the front point slides along with the object.
        if (r.emitting) {
            // The head follows the object; a new point is left behind once it moved enough.
            if (t.points.size() >= 2 && glm::distance(t.points[1].position, position) < kMinStep) {
                t.points.front() = {position, 0};
            } else {
                t.points.push_front({position, 0});
            }
        }
    }
    if (t.points.size() < 2 || r.time <= 0) return;

    std::vector<RibbonVertex>& v = out.ribbons();
    auto edge = [&](size_t i, Vector3& left, Vector3& right, Vector4& colour) {
        const Vector3 p = t.points[i].position;
        const Vector3 next = t.points[std::min(i + 1, t.points.size() - 1)].position;
        const Vector3 prev = t.points[i == 0 ? 0 : i - 1].position;
        Vector3 dir = prev - next;
        if (glm::dot(dir, dir) < 1e-10f) dir = Vector3(0, 0, 1);
        Vector3 side = glm::cross(dir, cameraPosition - p);
        const float len = glm::length(side);
        side = len > 1e-6f ? side / len : Vector3(1, 0, 0);
        const float k = 1 - std::clamp(t.points[i].age / r.time, 0.0f, 1.0f);
        // At half its life k is 0.5, so a width of 0.2 gives half = 0.1 * 0.65 = 0.065; the tail
        // keeps 30% of the width but no alpha.
        const float half = r.width * 0.5f * (0.3f + 0.7f * k);
        left = p - side * half;
        right = p + side * half;
        colour = Vector4(r.color.r, r.color.g, r.color.b, r.color.a * k);
    };
    Vector3 l0, r0;
    Vector4 c0;
    edge(0, l0, r0, c0);
    for (size_t i = 1; i < t.points.size(); ++i) {
        Vector3 l1, r1;
        Vector4 c1;
        edge(i, l1, r1, c1);
        v.push_back({l0, c0});
        v.push_back({r0, c0});
        v.push_back({r1, c1});
        v.push_back({l0, c0});
        v.push_back({r1, c1});
        v.push_back({l1, c1});
        l0 = l1;
        r0 = r1;
        c0 = c1;
    }
}

}  // namespace hl
