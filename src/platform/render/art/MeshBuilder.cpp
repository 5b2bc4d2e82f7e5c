/*
 * Turns shapes into triangles with normals, colours and uvs. Boxes, prisms and caps are split into
 * quads and triangles, spheres and frustum sides into corners with optional smooth normals, and
 * these all end in Face, which applies the placement and appends to the mesh. Append is the
 * exception: it copies finished vertices and keeps their own normals. The placement is applied as
 * each shape is added, so changing it later does not move what is already in the mesh.
 */
#include "platform/render/art/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

namespace hl {

// Red is the high byte of the three: 0xFF8000 gives 1, 128/255 (about 0.502) and 0. The tint
// travels in the alpha channel.
Color ArtColor(uint32_t rgb, float tint) {
    return Color{static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(rgb & 0xFF) / 255.0f, tint};
}

Matrix4 Translate(const Vector3& t) {
    return glm::translate(Matrix4(1.0f), t);
}
// The axis may have any length but zero, as it is normalised here.
Matrix4 RotateDeg(float degrees, const Vector3& axis) {
    return glm::rotate(Matrix4(1.0f), degrees * math::kDeg2Rad, glm::normalize(axis));
}
Matrix4 ScaleBy(const Vector3& s) {
    return glm::scale(Matrix4(1.0f), s);
}

Matrix4 RotateFromTo(const Vector3& from, const Vector3& to) {
    const Vector3 a = glm::normalize(from), b = glm::normalize(to);
    const float d = glm::dot(a, b);
    // Near a half turn both 1 + d and the cross product go to zero, which would leave the
    // quaternion below nothing to normalise.
    if (d < -0.9999f) {
        // Opposite: any half turn about an axis across `a` will do.
        const Vector3 axis = std::abs(a.x) < 0.9f ? glm::cross(a, Vector3(1, 0, 0))
                                                  : glm::cross(a, Vector3(0, 1, 0));
        return glm::rotate(Matrix4(1.0f), math::kPi, glm::normalize(axis));
    }
    // 1 + cos and sin times the axis are in the same ratio as the cosine and sine of the half
    // angle, so normalising gives the rotation without trigonometry. From x to y, d is 0 and the
    // cross product is z, giving (1, 0, 0, 1) / sqrt 2, a quarter turn about z.
    const Quaternion q = glm::normalize(Quaternion(1 + d, glm::cross(a, b)));
    return glm::mat4_cast(q);
}

Vector3 MeshBuilder::Place(const Vector3& p) const {
    return Vector3(placement_ * Vector4(p, 1.0f));
}

// The inverse transpose keeps a normal perpendicular under uneven scale. Scaling x by 2 turns the
// normal (1, 1, 0) into (0.5, 1, 0), still square to the surface direction (1, -1, 0), now (2, -1,
// 0). The placement must be invertible, so no axis may be scaled to zero.
Vector3 MeshBuilder::PlaceNormal(const Vector3& n) const {
    const glm::mat3 m = glm::transpose(glm::inverse(glm::mat3(placement_)));
    return glm::normalize(m * n);
}

// Corners come counter-clockwise from outside and must form a convex shape. Every face gets
// vertices of its own, so neighbouring flat faces can keep different normals.
void MeshBuilder::Face(const Corner* corners, int count, Color color) {
    // A mirroring placement turns the winding inside out; put it back.
    const bool mirrored = glm::determinant(glm::mat3(placement_)) < 0;
    std::vector<Corner> c(corners, corners + count);
    if (mirrored) std::reverse(c.begin(), c.end());
    std::vector<Vector3> p(count);
    for (int i = 0; i < count; ++i) p[i] = Place(c[i].position);
    // Measured on placed points, so scale and mirroring are already in it. A quad adds the cross
    // products of both its triangles, which still gives a normal when one of them has collapsed.
    // The length is twice the area, and the test below returns before any vertex is pushed.
    Vector3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
    if (count == 4) n += glm::cross(p[2] - p[0], p[3] - p[0]);
    const float len = glm::length(n);
    if (len < 1e-12f) return;  // degenerate: nothing to see
    n /= len;
    const auto base = static_cast<uint32_t>(mesh_.vertices.size());
    for (int i = 0; i < count; ++i) {
        MeshVertex v;
        v.position = p[i];
        v.normal = glm::length(c[i].normal) > 0 ? PlaceNormal(c[i].normal) : n;
        v.color = color;
        v.uv = c[i].uv;
        mesh_.vertices.push_back(v);
    }
    // A fan from the first corner: a quad gives 0, 1, 2 and 0, 2, 3.
    for (int i = 1; i + 1 < count; ++i) {
        mesh_.indices.push_back(base);
        mesh_.indices.push_back(base + static_cast<uint32_t>(i));
        mesh_.indices.push_back(base + static_cast<uint32_t>(i + 1));
    }
}

void MeshBuilder::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                       Color color, const Vector2* uvs) {
    static const Vector2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Vector2* uv = uvs ? uvs : kUv;
    const Corner corners[4] = {{a, {}, uv[0]}, {b, {}, uv[1]}, {c, {}, uv[2]}, {d, {}, uv[3]}};
    Face(corners, 4, color);
}

void MeshBuilder::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, Color color) {
    const Corner corners[3] = {{a, {}, {0, 0}}, {b, {}, {1, 0}}, {c, {}, {0.5f, 1}}};
    Face(corners, 3, color);
}

// P turns signs into corners, and each face lists its four counter-clockwise from outside. Sizes
// should be positive: one negative component would turn the faces inward, since Face corrects only
// the mirroring of the placement.
void MeshBuilder::Box(const Vector3& center, const Vector3& size, Color color) {
    const Vector3 h = size * 0.5f;
    auto P = [&](float x, float y, float z) { return center + Vector3(x * h.x, y * h.y, z * h.z); };
    Quad(P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), color);      // +z
    Quad(P(1, -1, -1), P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), color);  // -z
    Quad(P(1, -1, 1), P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), color);      // +x
    Quad(P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), color);  // -x
    Quad(P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), P(-1, 1, -1), color);      // +y
    Quad(P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1), color);  // -y
}

void MeshBuilder::Frustum(const Vector3& base, float r0, float r1, float height, int segments,
                          Color color, bool smooth) {
    std::vector<Vector3> dir(segments);
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * math::kPi * static_cast<float>(i) / static_cast<float>(segments);
        // Starts at +z and turns towards +x, counter-clockwise from above; the winding of sides
        // and caps relies on this direction.
        dir[i] = Vector3(std::sin(a), 0, std::cos(a));
    }
    const Vector3 top = base + Vector3(0, height, 0);
    // Side normals lean by the slope so a cone shades as a cone.
    const float slope = height > 0 ? (r0 - r1) / height : 0;
    for (int i = 0; i < segments; ++i) {
        const int j = (i + 1) % segments;
        const float u0 = static_cast<float>(i) / static_cast<float>(segments);
        // Uses i + 1 rather than the wrapped j, so that the last of 16 segments runs from 15/16 to
        // 1 and not back to 0.
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        // Radii 0.5 to 0 over height 1 give slope 0.5, and (1, 0.5) is square to the side's
        // direction (-0.5, 1).
        const Vector3 ni = smooth ? glm::normalize(dir[i] + Vector3(0, slope, 0)) : Vector3(0);
        const Vector3 nj = smooth ? glm::normalize(dir[j] + Vector3(0, slope, 0)) : Vector3(0);
        const Vector3 a = base + dir[i] * r0, b = base + dir[j] * r0;
        const Vector3 c = top + dir[j] * r1, d = top + dir[i] * r1;
        // A pointed end takes a triangle, as two corners of a quad would coincide there. The tip
        // passes a zero normal and gets that of its face, because no one side direction fits it.
        if (r1 <= 0) {
            const Corner t[3] = {{a, ni, {u0, 0}}, {b, nj, {u1, 0}}, {top, Vector3(0), {u0, 1}}};
            Face(t, 3, color);
        } else if (r0 <= 0) {
            const Corner t[3] = {{base, Vector3(0), {u0, 0}}, {c, nj, {u1, 1}}, {d, ni, {u0, 1}}};
            Face(t, 3, color);
        } else {
            const Corner q[4] = {
                {a, ni, {u0, 0}}, {b, nj, {u1, 0}}, {c, nj, {u1, 1}}, {d, ni, {u0, 1}}};
            Face(q, 4, color);
        }
    }
    // Caps as fans from their centres.
    for (int i = 0; i < segments; ++i) {
        const int j = (i + 1) % segments;
        // The bottom cap goes from j to i so that it faces down, the top one from i to j so that
        // it faces up.
        if (r0 > 0) Triangle(base, base + dir[j] * r0, base + dir[i] * r0, color);
        if (r1 > 0) Triangle(top, top + dir[i] * r1, top + dir[j] * r1, color);
    }
}

void MeshBuilder::Dome(const Vector3& center, const Vector3& radii, int rings, int segments,
                       Color color) {
    // Sphere draws half of the rings it is given when asked for the upper half, so they are
    // doubled: 4 becomes 8, of which the 4 down to the equator are drawn.
    Sphere(center, radii, rings * 2, segments, color, true, true);
    // The base, a fan under the equator.
    for (int s = 0; s < segments; ++s) {
        const float u0 = 2 * math::kPi * static_cast<float>(s) / static_cast<float>(segments);
        const float u1 =
            2 * math::kPi * static_cast<float>((s + 1) % segments) / static_cast<float>(segments);
        Triangle(center, center + Vector3(std::sin(u1), 0, std::cos(u1)) * radii,
                 center + Vector3(std::sin(u0), 0, std::cos(u0)) * radii, color);
    }
}

void MeshBuilder::Sphere(const Vector3& center, const Vector3& radii, int rings, int segments,
                         Color color, bool smooth, bool upperHalf) {
    // Ring 0 is the top pole and the last ring the bottom one. Wrapping the segment gives the
    // closing column exactly the positions of the first, leaving no gap at the seam.
    auto Point = [&](int ring, int seg) {
        const float v = math::kPi * static_cast<float>(ring) / static_cast<float>(rings);
        const float u =
            2 * math::kPi * static_cast<float>(seg % segments) / static_cast<float>(segments);
        return Vector3(std::sin(v) * std::sin(u), std::cos(v), std::sin(v) * std::cos(u));
    };
    auto Normal = [&](const Vector3& unit) {
        // Dividing by the radii gives the true normal of an ellipsoid, which leans towards its
        // short axes, so no radius may be zero.
        return smooth ? glm::normalize(unit / radii) : Vector3(0);
    };
    for (int r = 0; r < (upperHalf ? rings / 2 : rings); ++r) {
        for (int s = 0; s < segments; ++s) {
            const Vector3 a = Point(r, s), b = Point(r + 1, s), c = Point(r + 1, s + 1),
                          d = Point(r, s + 1);
            const float u0 = static_cast<float>(s) / static_cast<float>(segments);
            const float u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
            const float v0 = 1 - static_cast<float>(r) / static_cast<float>(rings);
            const float v1 = 1 - static_cast<float>(r + 1) / static_cast<float>(rings);
            const Corner ca{center + a * radii, Normal(a), {u0, v0}};
            const Corner cb{center + b * radii, Normal(b), {u0, v1}};
            const Corner cc{center + c * radii, Normal(c), {u1, v1}};
            const Corner cd{center + d * radii, Normal(d), {u1, v0}};
            // At the top pole a and d are the same point, and in the last row b and c are, so
            // those rows take triangles.
            if (r == 0) {
                const Corner t[3] = {ca, cb, cc};
                Face(t, 3, color);
            } else if (r == rings - 1) {
                const Corner t[3] = {ca, cb, cd};
                Face(t, 3, color);
            } else {
                const Corner q[4] = {ca, cb, cc, cd};
                Face(q, 4, color);
            }
        }
    }
}

// Both ends are fans around the average of the corners. z1 must be above z0, or every face would
// point inward; an empty outline adds nothing.
void MeshBuilder::Prism(const std::vector<Vector2>& outline, float z0, float z1, Color color) {
    const auto n = static_cast<int>(outline.size());
    Vector2 c(0);
    for (const Vector2& p : outline) c += p;
    c /= static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % n];
        Quad(Vector3(a, z1), Vector3(a, z0), Vector3(b, z0), Vector3(b, z1), color);
        Triangle(Vector3(c, z1), Vector3(a, z1), Vector3(b, z1), color);
        Triangle(Vector3(c, z0), Vector3(b, z0), Vector3(a, z0), color);
    }
}

void MeshBuilder::Append(const MeshData& other) {
    const bool mirrored = glm::determinant(glm::mat3(placement_)) < 0;
    const auto base = static_cast<uint32_t>(mesh_.vertices.size());
    for (MeshVertex v : other.vertices) {
        v.position = Place(v.position);
        v.normal = PlaceNormal(v.normal);
        mesh_.vertices.push_back(v);
    }
    // Indices move up by the vertices already present, and a mirroring placement swaps the last
    // two of each triangle to keep it facing out.
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        mesh_.indices.push_back(base + other.indices[i]);
        mesh_.indices.push_back(base + other.indices[i + (mirrored ? 2 : 1)]);
        mesh_.indices.push_back(base + other.indices[i + (mirrored ? 1 : 2)]);
    }
}

}  // namespace hl
