#include "platform/render/art/PrimitiveMeshes.h"

#include <cmath>

namespace hl {

void AddPrimitiveMeshes(MeshSet& set) {
    const Color white = Tinted();
    {
        MeshBuilder b;
        b.Box({0, 0, 0}, {1, 1, 1}, white);
        set["Cube"] = b.Build();
    }
    {
        MeshBuilder b;
        b.Sphere({0, 0, 0}, Vector3(0.5f), 10, 16, white);
        set["Sphere"] = b.Build();
    }
    {
        MeshBuilder b;
        b.Cylinder({0, -1, 0}, 0.5f, 2, 16, white, true);
        set["Cylinder"] = b.Build();
    }
    {
        MeshBuilder b;
        b.Frustum({0, 0, 0}, 0.5f, 0, 1, 16, white, true);
        set["Cone"] = b.Build();
    }
    {
        // Thin enough to read as a sheet, closed so that it casts and culls like the rest.
        MeshBuilder b;
        b.Box({0, -0.005f, 0}, {10, 0.01f, 10}, white);
        set["Plane"] = b.Build();
    }
    {
        // A splash with a ragged edge rather than a perfect circle.
        MeshBuilder b;
        std::vector<Vector2> outline;
        const int n = 18;
        for (int i = 0; i < n; ++i) {
            const float a = 2 * math::kPi * static_cast<float>(i) / static_cast<float>(n);
            const float r = 0.5f * (0.86f + 0.14f * std::cos(3.0f * a + 1.0f) * std::sin(5.0f * a));
            outline.emplace_back(r * std::cos(a), r * std::sin(a));
        }
        // Drawn in xy, laid down: +z of the outline's extrusion becomes +y.
        b.SetPlacement(RotateDeg(-90, {1, 0, 0}));
        b.Prism(outline, 0.0f, 0.03f, white);
        set["Disc"] = b.Build();
    }
}

}  // namespace hl
