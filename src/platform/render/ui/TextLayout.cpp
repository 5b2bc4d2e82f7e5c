/*
 * Decodes UTF-8 text, breaks it into lines and places a pen for each glyph that is not a space.
 * One Measurer supplies the advances for breaking, line widths and pens, so the three agree. Lines
 * are index ranges into the decoded text; alignment is applied only once all of them are known,
 * because the block's height depends on their number.
 */
#include "platform/render/ui/TextLayout.h"

#include <algorithm>
#include <string>

#include "platform/render/ui/FontSet.h"
#include "platform/render/ui/Utf8.h"

namespace hl {

namespace {

// Spaces allow a break and are trimmed at line ends. A no-break space is not listed, so it holds
// its neighbours together.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Scripts written without spaces may break between any two characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Closing marks stay on the line of the character before them.
bool NoBreakBefore(char32_t c) {
    return c == U'!' || c == U'?' || c == U',' || c == U'.' || c == U':' || c == U';' ||
           c == U')' || c == 0x3001 || c == 0x3002 || c == 0xFF01 || c == 0xFF0C || c == 0xFF1F ||
           c == 0xFF09;
}

struct Line {
    size_t begin = 0, end = 0;  // into the text, spaces at the ends trimmed
    float width = 0;
};

// Keeps a reference to the fonts, so it must not outlive them.
class Measurer {
  public:
    Measurer(const FontSet& fonts, float px) : fonts_(fonts), px_(px) {}
    // Advance of c after `prev` (0 at a line start), with kerning inside one face.
    float Step(char32_t prev, char32_t c) const {
        const int face = fonts_.FaceFor(c);
        float w = fonts_.face(face).Advance(c) * px_;
        // A kerning pair means something only within one face, so a change of face between
        // neighbours adds none.
        if (prev && fonts_.FaceFor(prev) == face) w += fonts_.face(face).Kerning(prev, c) * px_;
        return w;
    }
    float Width(std::u32string_view s) const {
        float w = 0;
        char32_t prev = 0;
        for (char32_t c : s) {
            w += Step(prev, c);
            prev = c;
        }
        return w;
    }

  private:
    const FontSet& fonts_;
    float px_;
};

// The bounds checks let a line of nothing but spaces shrink to an empty range.
void Trim(const std::u32string& t, Line& line) {
    while (line.begin < line.end && IsSpace(t[line.begin])) ++line.begin;
    while (line.end > line.begin && IsSpace(t[line.end - 1])) --line.end;
}

// Splits at newlines first, then fills each paragraph greedily. With characters 10 wide and a
// maximum of 50, "aa bb cc" runs over at the first c, goes back to the break at index 5, and gives
// "aa bb" and "cc".
void BreakLines(const std::u32string& t, const Measurer& m, float maxWidth, bool wrap,
                std::vector<Line>& lines) {
    lines.clear();
    size_t start = 0;
    // The equality gives empty text, or text ending in a newline, one last empty line: "a\n" makes
    // two lines.
    while (start <= t.size()) {
        size_t stop = t.find(U'\n', start);
        if (stop == std::u32string::npos) stop = t.size();
        // Greedy fill of the paragraph [start, stop).
        size_t lineStart = start;
        while (true) {
            size_t lastBreak = std::u32string::npos;  // a line may end before this index
            float width = 0;
            char32_t prev = 0;
            size_t i = lineStart;
            for (; i < stop; ++i) {
                const char32_t c = t[i];
                // A break lies before a space, or beside a character that breaks anywhere.
                // Requiring i > lineStart means each break moves the next line forward, so the
                // loop ends.
                if (i > lineStart && (IsSpace(c) || ((BreaksAnywhere(c) || BreaksAnywhere(prev)) &&
                                                     !NoBreakBefore(c) && !IsSpace(prev))))
                    lastBreak = i;
                width += m.Step(prev, c);
                prev = c;
                // Spaces may hang past the edge since they are trimmed later. With no break seen
                // yet, an overlong word keeps running until one turns up.
                if (wrap && width > maxWidth && !IsSpace(c) && lastBreak != std::u32string::npos)
                    break;
            }
            Line line;
            line.begin = lineStart;
            line.end = i < stop ? lastBreak : stop;
            Trim(t, line);
            // Measured again because the running width includes trimmed spaces and characters past
            // the break.
            line.width = m.Width(std::u32string_view(t).substr(line.begin, line.end - line.begin));
            lines.push_back(line);
            if (i >= stop) break;
            lineStart = lastBreak;
            while (lineStart < stop && IsSpace(t[lineStart])) ++lineStart;
            if (lineStart >= stop) break;
        }
        start = stop + 1;
    }
}

}  // namespace

// Spaces at both ends count here; nothing is trimmed or broken.
float MeasureLine(const FontSet& fonts, std::u32string_view line, float pixelHeight) {
    if (fonts.empty()) return 0;
    return Measurer(fonts, pixelHeight).Width(line);
}

TextBlock LayoutText(const FontSet& fonts, std::string_view utf8, const ScreenRect& box,
                     float pixelHeight, TextAnchor alignment, bool wrap) {
    TextBlock block;
    LayoutText(fonts, utf8, box, pixelHeight, alignment, wrap, block);
    return block;
}

void LayoutText(const FontSet& fonts, std::string_view utf8, const ScreenRect& box,
                float pixelHeight, TextAnchor alignment, bool wrap, TextBlock& block) {
    block.glyphs.clear();
    block.pixelHeight = pixelHeight;
    block.lines = 0;
    block.bounds = ScreenRect{};
    // The block is already reset, so these cases return it with no glyphs and no lines. The
    // negated test also catches a NaN height.
    if (fonts.empty() || utf8.empty() || !(pixelHeight > 0)) return;
    // Kept between calls, per thread, for their memory.
    thread_local std::u32string text;
    thread_local std::vector<Line> lines;
    DecodeUtf8(utf8, text);
    const Measurer m(fonts, pixelHeight);
    BreakLines(text, m, box.size.x, wrap, lines);

    const float ascent = fonts.ascent() * pixelHeight;
    const float descent = fonts.descent() * pixelHeight;
    const float lineBox = ascent - descent;
    const float advance = lineBox + fonts.lineGap() * pixelHeight;
    // Every line after the first adds a full advance. With ascent 0.8, descent -0.2 and gap 0.1 at
    // 20 px, three lines take 20 + 2 * 22 = 64 px. BreakLines yields at least one line, so the
    // subtraction cannot wrap.
    const float height = lineBox + advance * static_cast<float>(lines.size() - 1);

    // Relies on the enum listing its values row by row, three to a row: 5 gives column 2 and row
    // 1, middle right.
    const int a = static_cast<int>(alignment);
    const int column = a % 3;  // left, centre, right
    const int row = a / 3;     // upper, middle, lower
    float top = box.max().y;
    if (row == 1) top = box.center().y + height * 0.5f;
    if (row == 2) top = box.min.y + height;

    float minX = 1e30f, maxX = -1e30f;
    float baseline = top - ascent;
    for (const Line& line : lines) {
        float x = box.min.x;
        if (column == 1) x = box.center().x - line.width * 0.5f;
        if (column == 2) x = box.max().x - line.width;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x + line.width);
        char32_t prev = 0;
        float pen = x;
        for (size_t i = line.begin; i < line.end; ++i) {
            const char32_t c = text[i];
            const float step = m.Step(prev, c);
            // Kerning moves this glyph; its own advance follows it.
            const int face = fonts.FaceFor(c);
            const float own = fonts.face(face).Advance(c) * pixelHeight;
            // The step less the glyph's own advance is the kerning. With an advance of 10 and
            // kerning of -1, the pen moves back 1, the glyph is placed, then the pen moves on 10.
            pen += step - own;
            if (!IsSpace(c)) block.glyphs.push_back({c, face, Vector2(pen, baseline)});
            pen += own;
            prev = c;
        }
        baseline -= advance;
    }
    block.lines = static_cast<int>(lines.size());
    block.bounds.min = Vector2(minX, top - height);
    block.bounds.size = Vector2(maxX - minX, height);
}

}  // namespace hl
