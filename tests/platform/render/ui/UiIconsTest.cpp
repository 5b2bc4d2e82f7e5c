/*
 * Tests how UI drawing is recorded before it reaches the GPU: icons looked up by name among
 * registered sources, shapes clipped on the CPU, draws grouped into batches, and partly filled
 * rectangles split into convex pieces. The icon test uses two small fake sources that both know
 * "dot", and tells them apart by how many vertices they add. Icon sources are registered through
 * free functions and so shared, which is why the checks for an unknown name come before the first
 * registration. The other tests work on local draw lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "platform/render/ui/UiDrawList.h"
#include "platform/render/ui/UiIcons.h"

namespace hl::uitest {
namespace {

bool HasDot(std::string_view name) {
    return name == "dot";
}
// Overlaps with HasDot on purpose: both sources claim "dot", so the order of registration has to
// decide who paints it.
bool HasDotOrBar(std::string_view name) {
    return name == "dot" || name == "bar";
}
void PaintDot(std::string_view, const glm::mat3& xf, const ScreenRect& r, const Color& tint,
              UiDrawList& out) {
    out.Shape(xf, r.center(), {1, 1}, 0, UiShade::Ellipse, tint);
}
void PaintBar(std::string_view, const glm::mat3& xf, const ScreenRect& r, const Color& tint,
              UiDrawList& out) {
    // Draws the same box twice so that this source leaves twice the vertices of PaintDot, which is
    // how the test sees which painter ran.
    out.Shape(xf, r.center(), {4, 1}, 0, UiShade::Box, tint);
    out.Shape(xf, r.center(), {4, 1}, 0, UiShade::Box, tint);
}

TEST(UiIcons, TheFirstRegisteredSourceThatHasANameDrawsIt) {
    EXPECT_FALSE(IsIcon("dot"));
    UiDrawList none;
    EXPECT_FALSE(PaintIcon("dot", glm::mat3(1.0f), {{0, 0}, {10, 10}}, {1, 1, 1, 1}, none));
    EXPECT_TRUE(none.empty());

    RegisterIcons({HasDot, PaintDot});
    RegisterIcons({HasDotOrBar, PaintBar});
    RegisterIcons({HasDot, PaintDot});  // again: still one source
    EXPECT_TRUE(IsIcon("dot"));
    EXPECT_TRUE(IsIcon("bar"));
    EXPECT_FALSE(IsIcon("ring"));
    UiDrawList dot, bar, empty, clear;
    ASSERT_TRUE(PaintIcon("dot", glm::mat3(1.0f), {{0, 0}, {10, 10}}, {1, 1, 1, 1}, dot));
    ASSERT_TRUE(PaintIcon("bar", glm::mat3(1.0f), {{0, 0}, {10, 10}}, {1, 1, 1, 1}, bar));
    // Had the second source painted the dot, both lists would hold two shapes and be the same
    // size.
    EXPECT_EQ(bar.vertices().size(), 2 * dot.vertices().size());  // dot from the first source
    // Known but nothing to draw: an empty rectangle or a transparent tint.
    EXPECT_TRUE(PaintIcon("dot", glm::mat3(1.0f), {{0, 0}, {0, 10}}, {1, 1, 1, 1}, empty));
    EXPECT_TRUE(PaintIcon("dot", glm::mat3(1.0f), {{0, 0}, {10, 10}}, {1, 1, 1, 0}, clear));
    EXPECT_TRUE(empty.empty());
    EXPECT_TRUE(clear.empty());
}

TEST(UiDrawList, AClipCutsShapesAndKeepsTheirShading) {
    UiDrawList list;
    list.SetClip({{0, 0}, {50, 0}, {50, 100}, {0, 100}});  // the left half of the box below
    list.Shape(glm::mat3(1.0f), {50, 50}, {40, 40}, 10, UiShade::Box, {1, 0, 0, 1});
    ASSERT_FALSE(list.empty());
    float maxX = 0;
    for (const UiVertex& v : list.vertices()) {
        // The box spans x 10 to 90 and the clip ends at 50, so the furthest vertex must lie at 50
        // exactly, with no soft edge added at the cut. There u = 50 - 50 = 0, while at x = 10 it
        // is -40.
        maxX = std::max(maxX, v.x);
        // The box distance still comes from the whole box: uv is the place against its centre.
        EXPECT_NEAR(v.u, v.x - 50, 1e-4f);
        EXPECT_EQ(v.shape[0], 40);
    }
    EXPECT_NEAR(maxX, 50, 1e-4f);
    list.ClearClip();
    list.Shape(glm::mat3(1.0f), {50, 50}, {40, 40}, 10, UiShade::Box, {1, 0, 0, 1});
    // The left edge is at 50 - 40 = 10, and one pixel of fringe moves the vertex to 9.
    EXPECT_NEAR(list.vertices().back().x, 9, 1e-4f);  // whole, with its fringe
}

TEST(UiDrawList, TextAndShapesAreBatchedInDrawingOrder) {
    UiDrawList list;
    const glm::mat3 id(1.0f);
    list.Shape(id, {50, 50}, {40, 40}, 0, UiShade::Box, {1, 0, 0, 1});
    list.Glyph(id, {0, 0}, {10, 10}, {0, 0}, {1, 1}, 1, 0, 0, {1, 1, 1, 1});
    list.Glyph(id, {10, 0}, {10, 10}, {0, 0}, {1, 1}, 1, 0, 0, {1, 1, 1, 1});
    list.Shape(id, {50, 50}, {10, 10}, 0, UiShade::Ellipse, {0, 1, 0, 1});
    list.Shape(id, {50, 50}, {10, 10}, 0, UiShade::Box, {0, 0, 0, 0});  // invisible: dropped
    const auto& b = list.batches();
    // A batch ends where drawing switches between shapes and text: one box, then two glyphs
    // together, then the ellipse. Merging the first and last would put the ellipse under the text.
    ASSERT_EQ(b.size(), 3u);
    EXPECT_FALSE(b[0].text);
    EXPECT_TRUE(b[1].text);
    EXPECT_FALSE(b[2].text);
    uint32_t next = 0;
    for (const auto& batch : b) {
        // Batches must cover the index list without gaps or overlaps, so each starts where the one
        // before ended.
        EXPECT_EQ(batch.firstIndex, next);
        next += batch.count;
    }
    EXPECT_EQ(next, list.indices().size());
    // Two glyph quads of two triangles each: 2 * 6 = 12 indices.
    EXPECT_EQ(b[1].count, 12u);
}

TEST(UiDrawList, FillPiecesCoverTheFilledPartInConvexPieces) {
    const Vector2 min(0, 0), size(200, 100);
    struct Case {
        UiFill fill;
        size_t pieces;
        float area;
    };
    // Areas are parts of 200 * 100 = 20000: a horizontal fill of 0.3 gives 6000. A radial fill
    // uses one piece for each quarter it reaches, so 0.6 takes two whole quarters and part of a
    // third. An area of -1 skips the area check.
    const Case cases[] = {
        {{UiFill::Method::Horizontal, 0.3f}, 1, 6000}, {{UiFill::Method::Vertical, 0.5f}, 1, 10000},
        {{UiFill::Method::Radial360, 0.25f}, 1, 5000}, {{UiFill::Method::Radial360, 0.6f}, 3, -1},
        {{UiFill::Method::Radial360, 1}, 4, 20000},    {{UiFill::Method::Radial360, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill.amount);
        const auto pieces = FillPieces(min, size, c.fill);
        EXPECT_EQ(pieces.size(), c.pieces);
        float total = 0;
        for (const auto& p : pieces) {
            for (size_t i = 0; i < p.size(); ++i) {
                // Takes three corners in a row, wrapping at the end, so the turn at every corner
                // is checked, including those across the start.
                const Vector2 a = p[i], b = p[(i + 1) % p.size()], d = p[(i + 2) % p.size()];
                // Counter-clockwise and convex: every turn is to the left (or straight).
                EXPECT_GE((b.x - a.x) * (d.y - b.y) - (b.y - a.y) * (d.x - b.x), -1e-2f);
                // Shoelace sum, positive for counter-clockwise pieces. For a 60 by 100 rectangle
                // at the origin, the right and top edges add 3000 each and the other two nothing,
                // giving 6000.
                total += 0.5f * (a.x * b.y - b.x * a.y);
            }
        }
        if (c.area >= 0) {
            EXPECT_NEAR(total, c.area, 1);
        }
    }
}

}  // namespace
}  // namespace hl::uitest
