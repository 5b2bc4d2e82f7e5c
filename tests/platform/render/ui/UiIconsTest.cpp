#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/render/ui/UiDrawList.h"
#include "platform/render/ui/UiIcons.h"

namespace hl::uitest {
namespace {

// Every picture name the data files give an image.
std::set<std::string> SpritesInData() {
    std::set<std::string> names;
    const std::regex sprite("\"sprite\"\\s*:\\s*\"([^\"]+)\"");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::string(HORDELINE_SOURCE_DIR) + "/data")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (auto it = std::sregex_iterator(s.begin(), s.end(), sprite);
             it != std::sregex_iterator(); ++it)
            names.insert((*it)[1]);
    }
    return names;
}

TEST(UiIcons, EveryGamePictureDrawsInsideItsSquare) {
    std::set<std::string> names = SpritesInData();
    for (int i = 0; i < 10; ++i) names.insert("weapon_" + std::to_string(i));
    for (int i = 0; i < 6; ++i) names.insert("character_" + std::to_string(i));
    int icons = 0;
    for (const std::string& name : names) {
        if (!IsIcon(name)) continue;  // shapes drawn by the painter (buttons, tiles)
        SCOPED_TRACE(name);
        ++icons;
        UiDrawList list;
        // A wide box: the icon keeps to the centred square.
        const ScreenRect r{{100, 200}, {300, 100}};
        ASSERT_TRUE(PaintIcon(name, glm::mat3(1.0f), r, {0.5f, 0.5f, 0.5f, 1}, list));
        ASSERT_FALSE(list.empty());
        for (const UiVertex& v : list.vertices()) {
            EXPECT_GE(v.x, 200 - 1.5f);
            EXPECT_LE(v.x, 300 + 1.5f);
            EXPECT_GE(v.y, 200 - 1.5f);
            EXPECT_LE(v.y, 300 + 1.5f);
        }
    }
    EXPECT_GE(icons, 19);
    EXPECT_FALSE(IsIcon("weapon_10"));
    EXPECT_FALSE(IsIcon("weapon_"));
    EXPECT_FALSE(IsIcon("_silhouette"));
    EXPECT_FALSE(IsIcon(""));
}

TEST(UiIcons, ASilhouetteIsThePictureInOneFlatColour) {
    const ScreenRect r{{0, 0}, {100, 100}};
    const Color tint{0.2f, 0.3f, 0.4f, 1};
    UiDrawList full, flat;
    ASSERT_TRUE(PaintIcon("weapon_7", glm::mat3(1.0f), r, tint, full));
    ASSERT_TRUE(PaintIcon("weapon7_silhouette", glm::mat3(1.0f), r, tint, flat));
    ASSERT_EQ(flat.vertices().size(), full.vertices().size());  // the same shapes
    bool coloured = false;
    for (size_t i = 0; i < flat.vertices().size(); ++i) {
        const UiVertex& f = flat.vertices()[i];
        EXPECT_EQ(f.x, full.vertices()[i].x);
        EXPECT_EQ(f.color[0], 51);
        EXPECT_EQ(f.color[2], 102);
        coloured |= full.vertices()[i].color[0] != 51;
    }
    EXPECT_TRUE(coloured);  // the flamer's red tank and orange flame
}

TEST(UiDrawList, AClipCutsShapesAndKeepsTheirShading) {
    UiDrawList list;
    list.SetClip({{0, 0}, {50, 0}, {50, 100}, {0, 100}});  // the left half of the box below
    list.Shape(glm::mat3(1.0f), {50, 50}, {40, 40}, 10, UiShade::Box, {1, 0, 0, 1});
    ASSERT_FALSE(list.empty());
    float maxX = 0;
    for (const UiVertex& v : list.vertices()) {
        maxX = std::max(maxX, v.x);
        // The box distance still comes from the whole box: uv is the place against its centre.
        EXPECT_NEAR(v.u, v.x - 50, 1e-4f);
        EXPECT_EQ(v.shape[0], 40);
    }
    EXPECT_NEAR(maxX, 50, 1e-4f);
    list.ClearClip();
    list.Shape(glm::mat3(1.0f), {50, 50}, {40, 40}, 10, UiShade::Box, {1, 0, 0, 1});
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
    ASSERT_EQ(b.size(), 3u);
    EXPECT_FALSE(b[0].text);
    EXPECT_TRUE(b[1].text);
    EXPECT_FALSE(b[2].text);
    uint32_t next = 0;
    for (const auto& batch : b) {
        EXPECT_EQ(batch.firstIndex, next);
        next += batch.count;
    }
    EXPECT_EQ(next, list.indices().size());
    EXPECT_EQ(b[1].count, 12u);
}

TEST(UiDrawList, FillPiecesCoverTheFilledPartInConvexPieces) {
    const Vector2 min(0, 0), size(200, 100);
    struct Case {
        UiFill fill;
        size_t pieces;
        float area;
    };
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
                const Vector2 a = p[i], b = p[(i + 1) % p.size()], d = p[(i + 2) % p.size()];
                // Counter-clockwise and convex: every turn is to the left (or straight).
                EXPECT_GE((b.x - a.x) * (d.y - b.y) - (b.y - a.y) * (d.x - b.x), -1e-2f);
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
