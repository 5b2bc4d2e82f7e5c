/*
 * Tests the path from UTF-8 bytes to placed glyphs: decoding, picking a face for each character,
 * measuring, breaking lines, aligning the block in its box and caching the result. Expected widths
 * are mostly measured with the same fonts instead of written as constants, so the checks hold for
 * whichever suitable font is installed. LayoutText is the reference here: the cache is right when
 * it returns the same block with fewer layouts. Coordinates have y growing upwards, so the first
 * line sits at the top of the box, at max().y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "UiFonts.h"
#include "platform/render/ui/FontLocator.h"
#include "platform/render/ui/TextLayout.h"
#include "platform/render/ui/TextLayoutCache.h"
#include "platform/render/ui/Utf8.h"

namespace hl::uitest {
namespace {

ScreenRect Box(float x, float y, float w, float h) {
    return ScreenRect{Vector2(x, y), Vector2(w, h)};
}

// Adds a baseline whenever pen.y differs from the glyph before, relying on glyphs being stored
// line by line. A line without glyphs leaves no entry, so "ONE\n\nTWO" has three lines but two
// baselines.
std::vector<float> Baselines(const TextBlock& b) {
    std::vector<float> ys;
    for (const LaidGlyph& g : b.glyphs)
        if (ys.empty() || ys.back() != g.pen.y) ys.push_back(g.pen.y);
    return ys;
}

TEST(FontLocator, AMissingFontIsNamedWithItsPackage) {
    std::string error;
    // Nothing here can be found, neither by pattern nor by path, so the lookup must fail and its
    // message has to name the file, the package and the path tried.
    const FontRequest missing{"No Such Sans:style=Bold",
                              "NoSuchSans-Bold.ttf",
                              "fonts-nosuch",
                              {"/nonexistent/NoSuchSans-Bold.ttf"}};
    EXPECT_TRUE(LocateFont(missing, error).empty());
    EXPECT_NE(error.find("NoSuchSans-Bold.ttf"), std::string::npos) << error;
    EXPECT_NE(error.find("fonts-nosuch"), std::string::npos) << error;
    EXPECT_NE(error.find("/nonexistent/NoSuchSans-Bold.ttf"), std::string::npos) << error;
}

TEST(FontSet, TheLevelLabelMixesTheCjkAndTheBoldFaceOnOneBaseline) {
    const FontSet& fonts = Fonts();
    ASSERT_GE(fonts.size(), 2);
    const TextBlock b =
        LayoutText(fonts, "关卡12", Box(0, 0, 700, 150), 88, TextAnchor::MiddleCenter);
    ASSERT_EQ(b.glyphs.size(), 4u);
    // Both ideographs must come from one fallback face while the digits stay in face 0, which is
    // why the test needs at least two faces.
    EXPECT_EQ(b.glyphs[0].face, b.glyphs[1].face);
    EXPECT_NE(b.glyphs[0].face, 0);  // not in the Latin face
    EXPECT_EQ(b.glyphs[2].face, 0);
    EXPECT_EQ(b.glyphs[3].face, 0);
    EXPECT_EQ(Baselines(b).size(), 1u);
    for (size_t i = 1; i < b.glyphs.size(); ++i)
        EXPECT_GT(b.glyphs[i].pen.x, b.glyphs[i - 1].pen.x);
    // Two ideographs are about a line height wide each; digits narrower.
    EXPECT_NEAR(b.glyphs[1].pen.x - b.glyphs[0].pen.x, 88, 30);
    EXPECT_LT(b.glyphs[3].pen.x - b.glyphs[2].pen.x, b.glyphs[1].pen.x - b.glyphs[0].pen.x);
}

TEST(FontSet, LatinTextComesFromTheBoldFace) {
    const FontSet& fonts = Fonts();
    EXPECT_NE(fonts.face(0).path().find("Bold"), std::string::npos) << fonts.face(0).path();
}

TEST(TextLayout, WidthScalesWithTheLineHeight) {
    const FontSet& fonts = Fonts();
    const std::u32string s = DecodeUtf8("+10 ×2 ÷3");
    const float w = MeasureLine(fonts, s, 40);
    EXPECT_GT(w, 40);
    // Doubling the line height from 40 to 80 must double the width, within one percent of the
    // smaller measurement.
    EXPECT_NEAR(MeasureLine(fonts, s, 80), 2 * w, 0.01f * w);
}

// Spells out the expected column and row of each anchor, so the test does not depend on the
// numeric order of the enum.
struct AnchorCase {
    TextAnchor anchor;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
};

TEST(TextLayout, EveryAlignmentPlacesTheBlockAtItsEdgeOfTheBox) {
    const FontSet& fonts = Fonts();
    // Spans x 100 to 700 and y 200 to 500. A 50 pixel line anchored at the top therefore fills y
    // 450 to 500, one in the middle 325 to 375, and one at the bottom 200 to 250.
    const ScreenRect box = Box(100, 200, 600, 300);
    const AnchorCase cases[] = {
        {TextAnchor::UpperLeft, 0, 0},    {TextAnchor::UpperCenter, 1, 0},
        {TextAnchor::UpperRight, 2, 0},   {TextAnchor::MiddleLeft, 0, 1},
        {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},    {TextAnchor::LowerCenter, 1, 2},
        {TextAnchor::LowerRight, 2, 2},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        const TextBlock b = LayoutText(fonts, "Gold 120", box, 50, c.anchor);
        ASSERT_EQ(b.lines, 1);
        const ScreenRect r = b.bounds;
        // The height of the bounds comes from the line height, not from the ink, so it is 50
        // whatever the letters are.
        EXPECT_NEAR(r.size.y, 50, 0.5f);
        if (c.column == 0) {
            EXPECT_NEAR(r.min.x, box.min.x, 0.01f);
        }
        if (c.column == 1) {
            EXPECT_NEAR(r.center().x, box.center().x, 0.01f);
        }
        if (c.column == 2) {
            EXPECT_NEAR(r.max().x, box.max().x, 0.01f);
        }
        if (c.row == 0) {
            EXPECT_NEAR(r.max().y, box.max().y, 0.01f);
        }
        if (c.row == 1) {
            EXPECT_NEAR(r.center().y, box.center().y, 0.01f);
        }
        if (c.row == 2) {
            EXPECT_NEAR(r.min.y, box.min.y, 0.01f);
        }
        // The first pen position is the left edge of the bounds, so moving the block also moves
        // its glyphs.
        EXPECT_FLOAT_EQ(b.glyphs.front().pen.x, r.min.x);
    }
}

TEST(TextLayout, LinesBreakAtSpacesBetweenIdeographsAndAtNewlines) {
    const FontSet& fonts = Fonts();
    const float px = 50;
    struct Case {
        const char* text;
        float width;
        int lines;
        int inked;  // lines with glyphs on them
    };
    // Measured from the font, so that 1.2 times this width holds one of the words but not two,
    // whatever face is loaded.
    const float word = MeasureLine(fonts, DecodeUtf8("THREE"), px);
    // The ideograph row allows 2.5 * 50 = 125 pixels: two characters of about 50 fit, a third
    // would need about 150, so six characters make three lines.
    const Case cases[] = {
        {"ONE TWO THREE", word * 1.2f, 3, 3}, {"ONE TWO THREE", word * 10, 1, 1},
        {"ONE\nTWO", word * 10, 2, 2},        {"ONE\n\nTWO", word * 10, 3, 2},
        {"关卡关卡关卡", px * 2.5f, 3, 3},  // two ideographs a line
        {"UNBREAKABLEWORD", px, 1, 1},      // overflows rather than splitting a word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextBlock b =
            LayoutText(fonts, c.text, Box(0, 0, c.width, 1000), px, TextAnchor::UpperLeft);
        EXPECT_EQ(b.lines, c.lines);
        EXPECT_EQ(static_cast<int>(Baselines(b).size()), c.inked);
        // Checks the width only where wrapping took place at spaces. The unbreakable word is left
        // out because it is meant to run past the box.
        if (c.lines > 1 && std::string(c.text).find(' ') != std::string::npos) {
            for (const LaidGlyph& g : b.glyphs) EXPECT_LT(g.pen.x, c.width);
        }
    }
}

TEST(TextLayout, AClosingMarkStaysWithTheWordBeforeIt) {
    const FontSet& fonts = Fonts();
    const float px = 100;
    const float two = MeasureLine(fonts, DecodeUtf8("胜利"), px);
    // Room for the two ideographs but not the mark: the break moves before the second one.
    const TextBlock b =
        LayoutText(fonts, "胜利!", Box(0, 0, two + 1, 1000), px, TextAnchor::UpperLeft);
    ASSERT_EQ(b.glyphs.size(), 3u);
    EXPECT_EQ(b.lines, 2);
    // Glyph 1 is the second ideograph and glyph 2 the mark. They share the lower line, and the
    // first ideograph stands alone above them.
    EXPECT_EQ(b.glyphs[1].pen.y, b.glyphs[2].pen.y);
    EXPECT_NE(b.glyphs[0].pen.y, b.glyphs[1].pen.y);
}

TEST(TextLayout, WorldLabelsNeverWrap) {
    const FontSet& fonts = Fonts();
    // The last argument turns wrapping off. The box has no size, so the text is centred on the
    // point (50, 50) and spreads evenly around it instead of breaking at the space.
    const TextBlock b =
        LayoutText(fonts, "+10 x2", Box(50, 50, 0, 0), 30, TextAnchor::MiddleCenter, false);
    EXPECT_EQ(b.lines, 1);
    EXPECT_NEAR(b.bounds.center().x, 50, 0.01f);
    EXPECT_NEAR(b.bounds.center().y, 50, 0.01f);
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // Each broken sequence must give one U+FFFD, not one per byte: the two bytes C0 AF and the
    // three bytes ED A0 80 both become a single character. Some literals are split before "b"
    // because a hex escape would otherwise take the b as another digit.
    const Case cases[] = {
        {"ab", U"ab"},
        {"\xE5\x85\xB3", U"关"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFF"
         "b",
         U"a\uFFFDb"},
        {"\xE5\x85"
         "b",
         U"\uFFFDb"},                 // truncated, resumes at the breaking byte
        {"\xC0\xAF", U"\uFFFD"},      // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD"},  // surrogate
        {"\xE5", U"\uFFFD"},          // cut at the end
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

TEST(TextLayoutCache, GivesLayoutTextsBlockAndLaysOutOnlyWhatChanged) {
    const FontSet& fonts = Fonts();
    TextLayoutCache cache(fonts);
    const ScreenRect box = Box(10, 20, 120, 60);
    // Compares positions exactly, without a tolerance: a cached block must equal a freshly
    // computed one, not merely lie close to it.
    auto same = [](const TextBlock& a, const TextBlock& b) {
        if (a.glyphs.size() != b.glyphs.size() || a.lines != b.lines ||
            a.bounds.min != b.bounds.min || a.bounds.size != b.bounds.size)
            return false;
        for (size_t i = 0; i < a.glyphs.size(); ++i)
            if (a.glyphs[i].codepoint != b.glyphs[i].codepoint ||
                a.glyphs[i].pen != b.glyphs[i].pen)
                return false;
        return true;
    };
    for (int frame = 0; frame < 3; ++frame) {
        cache.NextFrame();
        EXPECT_TRUE(same(cache.Layout("Level 3", box, 24, TextAnchor::MiddleCenter),
                         LayoutText(fonts, "Level 3", box, 24, TextAnchor::MiddleCenter)));
        EXPECT_TRUE(same(cache.Layout("+20", box, 30, TextAnchor::UpperLeft, false),
                         LayoutText(fonts, "+20", box, 30, TextAnchor::UpperLeft, false)));
    }
    // Six cache calls over three frames cost two layouts, one for each text. The direct LayoutText
    // calls do not pass through the cache and so do not count.
    EXPECT_EQ(cache.laidOut(), 2u);
    // A new text, size, box or anchor is laid out; the others are not.
    cache.NextFrame();
    // Each row differs from the cached "Level 3" entry in exactly one input; the third moves the
    // box by a single pixel, from x = 10 to 11. Each must raise the counter by one, which shows
    // that all four inputs take part in the lookup.
    for (const auto& [text, px, at, anchor] :
         {std::tuple{"Level 4", 24.0f, box, TextAnchor::MiddleCenter},
          std::tuple{"Level 3", 25.0f, box, TextAnchor::MiddleCenter},
          std::tuple{"Level 3", 24.0f, Box(11, 20, 120, 60), TextAnchor::MiddleCenter},
          std::tuple{"Level 3", 24.0f, box, TextAnchor::MiddleLeft}}) {
        const uint64_t before = cache.laidOut();
        EXPECT_TRUE(
            same(cache.Layout(text, at, px, anchor), LayoutText(fonts, text, at, px, anchor)));
        EXPECT_EQ(cache.laidOut(), before + 1) << text << " " << px;
    }
}

}  // namespace
}  // namespace hl::uitest
