/*
 * Turns boxes, polygons and glyph quads into vertices and triangle indices, grouped into batches.
 * Each drawing method pushes the vertices of one shape and then calls Fan, which triangulates
 * them, cuts them to the clip polygon if one is set, and has Extend record the new indices.
 * Triangles stay in call order, so later shapes follow earlier ones. FillPieces stands apart from
 * the list and returns a partly filled box as convex counter-clockwise polygons.
 */
#include "platform/render/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace hl {

namespace {

uint8_t Byte(float v) {
    // Rounding a NaN to an integer has no defined result, so non-finite values, infinity included,
    // become 0.
    if (!std::isfinite(v)) return 0;
    return static_cast<uint8_t>(std::lround(math::Clamp(v, 0, 1) * 255.0f));
}

void Bytes(const Color& c, uint8_t out[4]) {
    out[0] = Byte(c.r);
    out[1] = Byte(c.g);
    out[2] = Byte(c.b);
    out[3] = Byte(c.a);
}

// The points of the box edge from its top centre clockwise over `sweep` radians, seen from
// the centre; the centre comes first so the fan covers the swept part only.
void RadialFan(Vector2 half, float sweep, std::vector<Vector2>& pts) {
    pts.assign(1, Vector2(0, 0));
    const auto edge = [&](float s) {
        const float a = math::kPi * 0.5f - s;
        const Vector2 d(std::cos(a), std::sin(a));
        // Distance along the ray to the side edges, and below it to the top or bottom; the nearer
        // one is where the ray leaves the box. A ray almost parallel to an edge gets a huge
        // distance instead of a division by nearly zero.
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return d * std::min(tx, ty);
    };
    // Angle of the top right corner above the x axis. The corners then follow clockwise from the
    // top: for a square at 45, 135, 225 and 315 degrees.
    const float c = std::atan2(half.y, half.x);
    const float corners[] = {math::kPi * 0.5f - c, math::kPi * 0.5f + c, math::kPi * 1.5f - c,
                             math::kPi * 1.5f + c};
    pts.push_back(edge(0));
    for (float s : corners)
        if (s < sweep) pts.push_back(edge(s));
    pts.push_back(edge(sweep));
}

}  // namespace

glm::mat3 RotationAbout(Vector2 pivot, float degrees) {
    const float a = degrees * math::kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    // Column-major: p' = R (p - pivot) + pivot.
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c, s, 0);
    m[1] = glm::vec3(-s, c, 0);
    // The translation is the pivot minus the rotated pivot, which leaves the pivot in place. For
    // pivot (10, 0) and 90 degrees it is (10, -10), and the rotated pivot (0, 10) lands on (10, 0)
    // again.
    m[2] =
        glm::vec3(pivot.x - (c * pivot.x - s * pivot.y), pivot.y - (s * pivot.x + c * pivot.y), 1);
    return m;
}

uint32_t UiDrawList::Push(const glm::mat3& toScreen, Vector2 p, Vector2 uv, const float shape[3],
                          UiShade shade, const uint8_t color[4]) {
    const glm::vec3 s = toScreen * glm::vec3(p, 1);
    UiVertex v;
    v.x = s.x;
    v.y = s.y;
    v.z = depth_;
    v.u = uv.x;
    v.v = uv.y;
    std::copy(shape, shape + 3, v.shape);
    v.shade = static_cast<float>(shade);
    std::copy(color, color + 4, v.color);
    vertices_.push_back(v);
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void UiDrawList::Shape(const glm::mat3& toScreen, Vector2 center, Vector2 half, float radius,
                       UiShade shade, const Color& color, const UiFill* fill) {
    if (!(half.x > 0 && half.y > 0) || !(color.a > 0)) return;
    uint8_t rgba[4];
    Bytes(color, rgba);
    radius = math::Clamp(radius, 0, std::min(half.x, half.y));
    // Holds the size of the whole box even when the fill is partial: the fill changes only the
    // polygon drawn, not the outline or corner radius described to the shader.
    const float shape[3] = {half.x, half.y, radius};
    // Local corner list, against the centre.
    std::vector<Vector2>& local = corners_;
    const float amount = fill ? math::Clamp(fill->amount, 0, 1) : 1;
    if (amount <= 0) return;
    if (!fill || amount >= 1) {
        // One pixel of fringe outside, where the edge fades out.
        const Vector2 e = half + Vector2(1, 1);
        local = {{-e.x, -e.y}, {e.x, -e.y}, {e.x, e.y}, {-e.x, e.y}};
    } else if (fill->method == UiFill::Method::Horizontal) {
        // The cut edge gets no fringe, unlike the outer ones. With a half width of 40 and an
        // amount of 0.25 it lies at -20, a quarter of the way from the left.
        const float right = -half.x + 2 * half.x * amount;
        local = {{-half.x - 1, -half.y - 1},
                 {right, -half.y - 1},
                 {right, half.y + 1},
                 {-half.x - 1, half.y + 1}};
    } else if (fill->method == UiFill::Method::Vertical) {
        const float top = -half.y + 2 * half.y * amount;
        local = {{-half.x - 1, -half.y - 1},
                 {half.x + 1, -half.y - 1},
                 {half.x + 1, top},
                 {-half.x - 1, top}};
    } else {
        RadialFan(half + Vector2(1, 1), amount * 2 * math::kPi, local);
    }
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    // The position relative to the centre travels in the texture coordinates, in the same units as
    // the half size.
    for (const Vector2& p : local) Push(toScreen, center + p, p, shape, shade, rgba);
    Fan(first);
}

// Triangles fan out from the first point, so the whole outline must be visible from it, as in a
// convex polygon or a star listed from its centre.
void UiDrawList::Polygon(const glm::mat3& toScreen, const std::vector<Vector2>& points,
                         const Color& color) {
    if (points.size() < 3 || !(color.a > 0)) return;
    uint8_t rgba[4];
    Bytes(color, rgba);
    // A box far larger than the polygon shades every fragment solid.
    const float shape[3] = {1e6f, 1e6f, 0};
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    for (const Vector2& p : points) Push(toScreen, p, Vector2(0, 0), shape, UiShade::Box, rgba);
    Fan(first);
}

void UiDrawList::Glyph(const glm::mat3& toScreen, Vector2 min, Vector2 size, Vector2 uvMin,
                       Vector2 uvMax, float pixelsPerFieldPixel, float outline, float weight,
                       const Color& color) {
    if (!(color.a > 0)) return;
    uint8_t rgba[4];
    Bytes(color, rgba);
    const float shape[3] = {pixelsPerFieldPixel, outline, weight};
    // The atlas's v runs down the picture, screen y runs up.
    const uint32_t a = Push(toScreen, min, Vector2(uvMin.x, uvMax.y), shape, UiShade::Text, rgba);
    Push(toScreen, min + Vector2(size.x, 0), Vector2(uvMax.x, uvMax.y), shape, UiShade::Text, rgba);
    Push(toScreen, min + size, Vector2(uvMax.x, uvMin.y), shape, UiShade::Text, rgba);
    Push(toScreen, min + Vector2(0, size.y), Vector2(uvMin.x, uvMin.y), shape, UiShade::Text, rgba);
    Fan(a);
}

void UiDrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    clip_.clear();
    ClearDepth();
}

namespace {

// Only position and texture coordinates are blended. The other fields come from the first vertex,
// which suffices because all vertices of one shape share them.
UiVertex Mix(const UiVertex& a, const UiVertex& b, float t) {
    UiVertex v = a;
    v.x = a.x + (b.x - a.x) * t;
    v.y = a.y + (b.y - a.y) * t;
    v.u = a.u + (b.u - a.u) * t;
    v.v = a.v + (b.v - a.v) * t;
    return v;
}

// Sutherland-Hodgman against each edge of a convex counter-clockwise polygon.
std::vector<UiVertex> ClipTo(std::vector<UiVertex> poly, const std::vector<Vector2>& clip) {
    for (size_t e = 0; e < clip.size() && !poly.empty(); ++e) {
        const Vector2 a = clip[e], b = clip[(e + 1) % clip.size()];
        const auto side = [&](const UiVertex& v) {
            // Cross product with the clip edge: positive to its left, which is inside for a
            // counter-clockwise polygon. Points on the edge count as inside.
            return (b.x - a.x) * (v.y - a.y) - (b.y - a.y) * (v.x - a.x);
        };
        std::vector<UiVertex> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const UiVertex& p = poly[i];
            const UiVertex& q = poly[(i + 1) % poly.size()];
            const float sp = side(p), sq = side(q);
            if (sp >= 0) out.push_back(p);
            // The crossing lies where the side value reaches zero: 3 and -1 give 0.75 of the way.
            // The signs differ here, so the divisor is not zero.
            if ((sp >= 0) != (sq >= 0)) out.push_back(Mix(p, q, sp / (sp - sq)));
        }
        poly = std::move(out);
    }
    return poly;
}

}  // namespace

// Only the last batch can grow, since joining an earlier one would change the draw order. Text,
// text, box makes two batches; text after that starts a third.
void UiDrawList::Extend(uint32_t before, bool text, bool depthTested) {
    const uint32_t added = static_cast<uint32_t>(indices_.size()) - before;
    if (added == 0) return;
    if (batches_.empty() || batches_.back().text != text ||
        batches_.back().depthTested != depthTested)
        batches_.push_back({before, 0, text, depthTested});
    batches_.back().count += added;
}

// Takes every vertex from `first` to the end as one shape, so it must run right after the shape's
// pushes and before any other.
void UiDrawList::Fan(uint32_t first) {
    const uint32_t end = static_cast<uint32_t>(vertices_.size());
    const uint32_t before = static_cast<uint32_t>(indices_.size());
    const bool text = first < end && vertices_[first].shade == static_cast<float>(UiShade::Text);
    if (clip_.empty()) {
        for (uint32_t i = first + 1; i + 1 < end; ++i) {
            indices_.push_back(first);
            indices_.push_back(i);
            indices_.push_back(i + 1);
        }
        Extend(before, text, depthTested_);
        return;
    }
    // Cut triangle by triangle: the fan may be concave (a star) even though each piece is not.
    std::vector<UiVertex> fan(vertices_.begin() + first, vertices_.end());
    // The uncut vertices are dropped, and the pieces are appended in their place with indices of
    // their own.
    vertices_.resize(first);
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        const std::vector<UiVertex> piece = ClipTo({fan[0], fan[i], fan[i + 1]}, clip_);
        // Fewer than three points enclose no area: the triangle lies outside the clip.
        if (piece.size() < 3) continue;
        const uint32_t base = static_cast<uint32_t>(vertices_.size());
        vertices_.insert(vertices_.end(), piece.begin(), piece.end());
        for (uint32_t k = 1; k + 1 < piece.size(); ++k) {
            indices_.push_back(base);
            indices_.push_back(base + k);
            indices_.push_back(base + k + 1);
        }
    }
    Extend(before, text, depthTested_);
}

std::vector<std::vector<Vector2>> FillPieces(Vector2 min, Vector2 size, const UiFill& fill) {
    const float amount = math::Clamp(fill.amount, 0, 1);
    if (amount <= 0) return {};
    const Vector2 max = min + size;
    if (fill.method == UiFill::Method::Horizontal) {
        const float x = min.x + size.x * amount;
        return {{min, {x, min.y}, {x, max.y}, {min.x, max.y}}};
    }
    if (fill.method == UiFill::Method::Vertical) {
        const float y = min.y + size.y * amount;
        return {{min, {max.x, min.y}, {max.x, y}, {min.x, y}}};
    }
    // Quarter turns clockwise from the top, each a convex wedge of the box.
    const Vector2 c = min + size * 0.5f, half = size * 0.5f;
    const auto edge = [&](float s) {
        const float a = math::kPi * 0.5f - s;
        const Vector2 d(std::cos(a), std::sin(a));
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return c + d * std::min(tx, ty);
    };
    std::vector<std::vector<Vector2>> pieces;
    const float sweep = amount * 2 * math::kPi;
    const float corner = std::atan2(half.y, half.x);
    const float corners[] = {math::kPi * 0.5f - corner, math::kPi * 0.5f + corner,
                             math::kPi * 1.5f - corner, math::kPi * 1.5f + corner};
    // Quarter turns keep the angle at the centre below 180 degrees, as a convex piece needs. An
    // amount of 0.6 sweeps 216 degrees and gives wedges of 90, 90 and 36.
    for (float s0 = 0; s0 < sweep; s0 += math::kPi * 0.5f) {
        const float s1 = std::min(sweep, s0 + math::kPi * 0.5f);
        // Clockwise points, reversed below so the piece runs counter-clockwise.
        std::vector<Vector2> cw{c, edge(s0)};
        for (float k : corners)
            if (k > s0 && k < s1) cw.push_back(edge(k));
        cw.push_back(edge(s1));
        pieces.emplace_back(cw.rbegin(), cw.rend());
    }
    return pieces;
}

}  // namespace hl
