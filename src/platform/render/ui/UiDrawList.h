#pragma once
// The UI of one frame as triangles in screen pixels (origin bottom-left, y up), built on the
// CPU and drawn in one call. Each vertex says how its fragment is shaded:
//   Box      a rounded box, uv = position against the box centre, shape = half size, radius
//   Ellipse  the ellipse inside the box, same uv and shape
//   Text     a glyph's distance field, uv = atlas coordinates, shape = (pixels per field
//            pixel, outline width in pixels, extra weight in pixels)
// Boxes and ellipses get anti-aliased edges from their distance, so rotated elements and round
// corners stay smooth.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Math.h"

namespace hl {

enum class UiShade : uint8_t { Box = 0, Ellipse = 1, Text = 2 };

struct UiVertex {
    float x = 0, y = 0;
    float z = 0;  // depth against the world (-1 near .. 1 far), for labels in the world
    float u = 0, v = 0;
    float shape[3] = {0, 0, 0};
    float shade = 0;
    uint8_t color[4] = {255, 255, 255, 255};
};

// How much of a shape is shown (an Image's fill).
struct UiFill {
    enum class Method { Horizontal, Vertical, Radial360 } method = Method::Horizontal;
    float amount = 1;  // [0..1]
};

class UiDrawList {
  public:
    // A box or ellipse of half size `half` centred on `center`, in the element space that
    // `toScreen` maps to the screen (a rotation about the element's pivots).
    void Shape(const glm::mat3& toScreen, Vector2 center, Vector2 half, float radius, UiShade shade,
               const Color& color, const UiFill* fill = nullptr);
    // A convex polygon (or one seen whole from its first point), flat coloured.
    void Polygon(const glm::mat3& toScreen, const std::vector<Vector2>& points, const Color& color);
    // One glyph quad: `min`/`size` in element space, uv corners, field scale, outline and
    // extra weight (the field's edge pushed out, for faces with no bold cut).
    void Glyph(const glm::mat3& toScreen, Vector2 min, Vector2 size, Vector2 uvMin, Vector2 uvMax,
               float pixelsPerFieldPixel, float outline, float weight, const Color& color);

    // While set, everything added is cut to this convex screen polygon (counter-clockwise).
    void SetClip(std::vector<Vector2> convexPolygon) { clip_ = std::move(convexPolygon); }
    void ClearClip() { clip_.clear(); }
    // While set, what is added lies at this depth and is tested against the world's depth.
    void SetDepth(float ndcZ) { depth_ = ndcZ, depthTested_ = true; }
    void ClearDepth() { depth_ = 0, depthTested_ = false; }

    void Clear();
    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    // Runs of indices in drawing order, each all text or all shapes: drawn by separate
    // shaders, since sampling the glyph atlas for every shape pixel costs a software GPU dear.
    struct Batch {
        uint32_t firstIndex = 0;
        uint32_t count = 0;
        bool text = false;
        bool depthTested = false;  // hidden behind the world where the world is nearer
    };
    const std::vector<Batch>& batches() const { return batches_; }
    bool empty() const { return indices_.empty(); }

  private:
    // Adds the triangles of a fan over vertices [first, end) of vertices_, cut to the clip.
    void Fan(uint32_t first);
    void Extend(uint32_t indexCountBefore, bool text, bool depthTested);
    uint32_t Push(const glm::mat3& toScreen, Vector2 p, Vector2 uv, const float shape[3],
                  UiShade shade, const uint8_t color[4]);

    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Batch> batches_;
    std::vector<Vector2> clip_;
    std::vector<Vector2> corners_;  // Shape's, kept for its memory
    float depth_ = 0;
    bool depthTested_ = false;
};

// The shown part of a box (element space, min corner and size) under a fill, as convex pieces
// (a radial fill is cut in quarter turns at most).
std::vector<std::vector<Vector2>> FillPieces(Vector2 min, Vector2 size, const UiFill& fill);

// A rotation of angle (degrees, counter-clockwise) about a screen point.
glm::mat3 RotationAbout(Vector2 pivot, float degrees);

}  // namespace hl
