/*
 * Draws the game's pictures into a UiDrawList and inspects the vertices, so no screen or GPU is
 * involved. The first test joins the names found in the data files with the numbered weapon and
 * character names, paints those that are icons and checks where their vertices land. The second
 * paints one weapon twice, as picture and as silhouette, and compares the two lists vertex by
 * vertex.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "GameArtFixture.h"
#include "platform/render/ui/UiDrawList.h"
#include "platform/render/ui/UiIcons.h"

namespace hl::test {
namespace {

// Every picture name the data files give an image.
std::set<std::string> SpritesInData() {
    std::set<std::string> names;
    // The files are scanned as plain text; group 1 captures the name between the quotes, so
    // "sprite": "weapon_3" yields weapon_3.
    const std::regex sprite("\"sprite\"\\s*:\\s*\"([^\"]+)\"");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::string(HORDELINE_SOURCE_DIR) + "/data")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The match iterators point into this string, so it must be a named variable that outlives
        // the loop below.
        const std::string s = text.str();
        for (auto it = std::sregex_iterator(s.begin(), s.end(), sprite);
             it != std::sregex_iterator(); ++it)
            names.insert((*it)[1]);
    }
    return names;
}

TEST_F(GameArtTest, EveryGamePictureDrawsInsideItsSquare) {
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
        // The box is 300 wide and 100 high from (100, 200), so its centred square spans 200 to 300
        // on both axes. The checks below allow 1.5 beyond each side.
        ASSERT_TRUE(PaintIcon(name, glm::mat3(1.0f), r, {0.5f, 0.5f, 0.5f, 1}, list));
        ASSERT_FALSE(list.empty());
        for (const UiVertex& v : list.vertices()) {
            EXPECT_GE(v.x, 200 - 1.5f);
            EXPECT_LE(v.x, 300 + 1.5f);
            EXPECT_GE(v.y, 200 - 1.5f);
            EXPECT_LE(v.y, 300 + 1.5f);
        }
    }
    // Guards against a loop that skips nearly everything: the numbered names give at most 10 + 6 =
    // 16, so at least three more icons must come from the data.
    EXPECT_GE(icons, 19);
    EXPECT_FALSE(IsIcon("weapon_10"));
    EXPECT_FALSE(IsIcon("weapon_"));
    EXPECT_FALSE(IsIcon("_silhouette"));
    EXPECT_FALSE(IsIcon(""));
}

TEST_F(GameArtTest, ASilhouetteIsThePictureInOneFlatColour) {
    const ScreenRect r{{0, 0}, {100, 100}};
    const Color tint{0.2f, 0.3f, 0.4f, 1};
    UiDrawList full, flat;
    ASSERT_TRUE(PaintIcon("weapon_7", glm::mat3(1.0f), r, tint, full));
    ASSERT_TRUE(PaintIcon("weapon7_silhouette", glm::mat3(1.0f), r, tint, flat));
    // Must hold before the loop, which reads both lists with the same index.
    ASSERT_EQ(flat.vertices().size(), full.vertices().size());  // the same shapes
    bool coloured = false;
    for (size_t i = 0; i < flat.vertices().size(); ++i) {
        const UiVertex& f = flat.vertices()[i];
        EXPECT_EQ(f.x, full.vertices()[i].x);
        // The tint as bytes: 0.2 × 255 = 51 and 0.4 × 255 = 102. Green would be 76.5, which falls
        // between two bytes.
        EXPECT_EQ(f.color[0], 51);
        EXPECT_EQ(f.color[2], 102);
        coloured |= full.vertices()[i].color[0] != 51;
    }
    EXPECT_TRUE(coloured);  // the flamer's red tank and orange flame
}

}  // namespace
}  // namespace hl::test
