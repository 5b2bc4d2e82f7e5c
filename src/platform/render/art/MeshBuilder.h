#pragma once
// Assembles low-poly meshes from closed primitives. Every primitive goes through the current
// placement (a part's transform), so a gun or a truck is written as a list of shapes in its own
// units. Faces are flat-shaded unless a primitive asks for smooth sides.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/render/art/MeshData.h"

namespace hl {

// Named meshes, as the library holds them.
using MeshSet = std::map<std::string, MeshData, std::less<>>;

// An 0xRRGGBB colour; `tint` is how much the material colour applies (see MeshData.h).
Color ArtColor(uint32_t rgb, float tint = 0);
// White, fully tinted: shows the material colour.
inline Color Tinted(float shade = 1) {
    return Color{shade, shade, shade, 1};
}

class MeshBuilder {
  public:
    // Placement of the primitives added from now on.
    void SetPlacement(const Matrix4& placement) { placement_ = placement; }
    const Matrix4& placement() const { return placement_; }

    // An axis-aligned box around `center`, uv 0..1 on each face.
    void Box(const Vector3& center, const Vector3& size, Color color);
    // A frustum along y from `base` up by `height`; a zero radius ends in a point.
    void Frustum(const Vector3& base, float radiusBottom, float radiusTop, float height,
                 int segments, Color color, bool smooth = false);
    void Cylinder(const Vector3& base, float radius, float height, int segments, Color color,
                  bool smooth = false) {
        Frustum(base, radius, radius, height, segments, color, smooth);
    }
    // An ellipsoid with radii `radii`.
    void Sphere(const Vector3& center, const Vector3& radii, int rings, int segments, Color color,
                bool smooth = true, bool upperHalf = false);
    // The upper half of an ellipsoid, closed by a flat base through its centre.
    void Dome(const Vector3& center, const Vector3& radii, int rings, int segments, Color color);
    // A polygon in the xy plane (counter-clockwise, star-shaped about its centroid) extruded
    // along z from z0 to z1.
    void Prism(const std::vector<Vector2>& outline, float z0, float z1, Color color);
    // The whole of another mesh, through the current placement.
    void Append(const MeshData& mesh);

    // A planar quad (a, b, c, d counter-clockwise from outside) and a triangle.
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, Color color,
              const Vector2* uvs = nullptr);
    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, Color color);

    MeshData Build() const { return mesh_; }
    const MeshData& mesh() const { return mesh_; }

  private:
    struct Corner {
        Vector3 position;
        Vector3 normal;  // zero: use the face normal
        Vector2 uv;
    };
    void Face(const Corner* corners, int count, Color color);
    Vector3 Place(const Vector3& p) const;
    Vector3 PlaceNormal(const Vector3& n) const;

    Matrix4 placement_{1.0f};
    MeshData mesh_;
};

// Placement helpers (degrees, like level data).
Matrix4 Translate(const Vector3& t);
Matrix4 RotateDeg(float degrees, const Vector3& axis);
Matrix4 ScaleBy(const Vector3& s);
// The shortest rotation taking direction `from` to direction `to`.
Matrix4 RotateFromTo(const Vector3& from, const Vector3& to);

}  // namespace hl
