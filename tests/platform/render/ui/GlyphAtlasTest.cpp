#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "UiFonts.h"
#include "platform/render/ui/GlyphAtlas.h"
#include "platform/render/ui/Utf8.h"

namespace hl::uitest {
namespace {

TEST(GlyphAtlas, AGlyphIsMadeOnceAndItsFieldIsInsideOnItsInk) {
    const FontSet& fonts = Fonts();
    GlyphAtlas atlas(512);
    const AtlasGlyph* a = atlas.Find(fonts, 0, U'H');
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->blank);
    EXPECT_EQ(atlas.Find(fonts, 0, U'H'), a);
    EXPECT_EQ(atlas.glyphCount(), 1);
    int begin = 0, end = 0;
    ASSERT_TRUE(atlas.TakeDirtyRows(begin, end));
    EXPECT_FALSE(atlas.TakeDirtyRows(begin, end));  // taken

    // "H" at the base height: its left stem crosses the bitmap's middle row, inside (> 128).
    const int size = atlas.size();
    const int x0 = static_cast<int>(a->uvMin.x * size), x1 = static_cast<int>(a->uvMax.x * size);
    const int y = static_cast<int>((a->uvMin.y + a->uvMax.y) * 0.5f * size);
    const auto row = atlas.pixels().begin() + static_cast<long>(y) * size;
    EXPECT_GT(*std::max_element(row + x0, row + x1), 128);
    EXPECT_LT(row[x0], 128);  // the margin is outside
    // Cap height of a bold face is most of the line height.
    EXPECT_GT(a->size.y, 0.6f);
    EXPECT_GT(a->offset.y, 0.5f);  // top of the bitmap above the baseline
}

TEST(GlyphAtlas, ASpaceAdvancesButDrawsNothing) {
    GlyphAtlas atlas(256);
    const AtlasGlyph* space = atlas.Find(Fonts(), 0, U' ');
    ASSERT_NE(space, nullptr);
    EXPECT_TRUE(space->blank);
}

TEST(GlyphAtlas, AFullAtlasSaysSoAndStartsAgainWhenCleared) {
    const FontSet& fonts = Fonts();
    GlyphAtlas atlas(128);  // room for a handful of glyphs
    const std::u32string text = DecodeUtf8("关卡开始商店胜利失败声音振动");
    int made = 0;
    for (char32_t c : text)
        if (atlas.Find(fonts, fonts.FaceFor(c), c)) ++made;
    EXPECT_TRUE(atlas.overflowed());
    EXPECT_GT(made, 0);
    EXPECT_LT(made, static_cast<int>(text.size()));
    const int generation = atlas.generation();
    atlas.Clear();
    EXPECT_FALSE(atlas.overflowed());
    EXPECT_EQ(atlas.glyphCount(), 0);
    EXPECT_NE(atlas.generation(), generation);
    EXPECT_NE(atlas.Find(fonts, fonts.FaceFor(text[0]), text[0]), nullptr);
}

}  // namespace
}  // namespace hl::uitest
