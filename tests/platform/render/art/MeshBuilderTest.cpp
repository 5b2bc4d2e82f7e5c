/*
 * Checks the geometry a MeshBuilder produces by measuring it instead of comparing vertex lists.
 * Each shape is built under each placement, then its enclosed volume, winding and normals are
 * tested, and the finished mesh is appended once more through a mirror. A last test covers the
 * colour helpers, whose alpha holds the share of tint.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/render/art/MeshBuilder.h"

namespace hl {
namespace {

// Adds up the signed tetrahedra between the origin and each triangle. For a closed mesh the parts
// outside the shape cancel, so the origin may lie anywhere. Outward winding gives a positive sum
// and inward winding the same size with a minus sign, so one number checks both size and
// orientation.
double SignedVolume(const MeshData& m) {
    double v = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vector3 a = m.vertices[m.indices[t]].position,
                      b = m.vertices[m.indices[t + 1]].position,
                      c = m.vertices[m.indices[t + 2]].position;
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

// Every shape here is convex around `centre`: each face must look away from it, and its
// winding must agree with its normal, or back-face culling would hide the outside.
void ExpectOutward(const MeshData& m, const Vector3& centre) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                         &c = m.vertices[m.indices[t + 2]];
        // The cross product of two edges points to the side the winding faces.
        const Vector3 wound = glm::cross(b.position - a.position, c.position - a.position);
        const Vector3 mid = (a.position + b.position + c.position) / 3.0f - centre;
        ASSERT_GT(glm::dot(wound, mid), 0) << "triangle " << t / 3 << " is wound inwards";
        // Only the same side is asked for, not equality, so the smooth normals of curved shapes
        // may lean away from their flat facets.
        for (const MeshVertex* v : {&a, &b, &c})
            ASSERT_GT(glm::dot(v->normal, glm::normalize(wound)), 0.0f)
                << "triangle " << t / 3 << ": a normal against its face";
    }
}

TEST(MeshBuilder, ShapesAreOutwardWithTheirVolumeUnderAnyPlacement) {
    struct Shape {
        const char* name;
        std::function<void(MeshBuilder&)> add;
        double volume;  // of the ideal shape; facets take a little off curved ones
        double tolerance;
    };
    const double pi = 3.14159265358979;
    const Color white = Tinted();
    // Each shape has the origin inside it, because ExpectOutward measures from there. Of the
    // curved ones, the cylinder with 24 sides has about 98.9% of the ideal volume, well within its
    // 3% tolerance.
    const Shape shapes[] = {
        {"box",
         [&](MeshBuilder& b) {
             b.Box({0, 0, 0}, {1, 2, 3}, white);
         },
         6, 1e-4},
        {"cylinder",
         [&](MeshBuilder& b) {
             b.Cylinder({0, -1, 0}, 0.5f, 2, 24, white, true);
         },
         pi * 0.25 * 2, 0.03},
        {"cone",
         [&](MeshBuilder& b) {
             // A top radius of 0 closes the frustum to a point, hence the cone's third of a
             // cylinder.
             b.Frustum({0, -0.5f, 0}, 0.5f, 0, 1, 24, white);
         },
         pi * 0.25 / 3, 0.03},
        {"sphere",
         [&](MeshBuilder& b) {
             b.Sphere({0, 0, 0}, Vector3(0.5f), 12, 24, white);
         },
         4.0 / 3 * pi * 0.125, 0.05},
        {"dome",
         [&](MeshBuilder& b) {
             // The flat base is lowered by 0.2 to keep the origin off it; a base through the
             // origin would give a dot product of 0 and fail the strict test.
             b.Dome({0, -0.2f, 0}, Vector3(0.5f), 6, 24, white);
         },
         2.0 / 3 * pi * 0.125, 0.05},
        {"prism",
         [&](MeshBuilder& b) {
             b.Prism({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, -0.5f, 0.5f, white);
         },
         4, 1e-4},
    };
    // Mirroring reverses the winding, so the builder has to turn triangles round to keep the
    // volume positive. The stretch of 2, -1 and 0.5 multiplies to -1, which leaves the size of the
    // volume unchanged.
    const struct {
        const char* name;
        Matrix4 placement;
        double scale;  // of the volume
    } placements[] = {
        {"as built", Matrix4(1.0f), 1},
        {"turned", RotateDeg(37, {1, 2, 0.5f}), 1},
        {"mirrored", ScaleBy({-1, 1, 1}), 1},
        {"mirrored and stretched", RotateDeg(90, {0, 1, 0}) * ScaleBy({2, -1, 0.5f}), 1},
    };
    for (const Shape& s : shapes)
        for (const auto& p : placements) {
            SCOPED_TRACE(std::string(s.name) + ", " + p.name);
            MeshBuilder b;
            b.SetPlacement(p.placement);
            s.add(b);
            const MeshData m = b.Build();
            EXPECT_NEAR(SignedVolume(m), s.volume * p.scale, s.volume * s.tolerance);
            ExpectOutward(m, Vector3(p.placement * Vector4(0, 0, 0, 1)));
            // The same shape appended through a mirroring placement stays outward too.
            MeshBuilder again;
            again.SetPlacement(ScaleBy({1, 1, -1}));
            again.Append(m);
            EXPECT_NEAR(SignedVolume(again.mesh()), s.volume * p.scale, s.volume * s.tolerance);
        }
}

TEST(MeshBuilder, ColoursCarryTheirTintShare) {
    // The bytes FF, 80 and 00 become 255/255, 128/255 and 0.
    const Color fixed = ArtColor(0xFF8000);
    EXPECT_FLOAT_EQ(fixed.r, 1.0f);
    EXPECT_NEAR(fixed.g, 128.0f / 255, 1e-6f);
    EXPECT_FLOAT_EQ(fixed.b, 0.0f);
    EXPECT_FLOAT_EQ(fixed.a, 0.0f);  // a detail keeps its own colour
    EXPECT_FLOAT_EQ(ArtColor(0x000000, 1).a, 1.0f);
    EXPECT_EQ(Tinted(), (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace hl
