/*
 * Draws a chart in memory and encodes it as PNG. Render lays out a plot rectangle with fixed
 * margins, then paints in order onto a Canvas: title, axes' ticks and grid, bars, the line with
 * its markers, axis strokes, labels and legend. Later calls cover earlier ones, so that order
 * decides what stays visible. WritePng loads the fonts, renders, widens the RGB rows to RGBA and
 * hands them to the PNG writer.
 */
#include "LineChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/render/gl/Screenshot.h"
#include "platform/render/ui/FontSet.h"
#include "platform/render/ui/TextRaster.h"

namespace hl {

namespace {

// Line height of every text in the chart [px].
constexpr float kTextHeight = 18;

// An RGB pixel buffer with y growing downwards. Writes go through Set or Blend, which drop points
// outside the picture, so shapes and text may hang over an edge. It keeps a reference to the
// fonts, which must outlive it.
class Canvas {
  public:
    Canvas(int width, int height, Rgb background, const FontSet& fonts)
        : w_(width), h_(height), px_(static_cast<size_t>(width) * height * 3), fonts_(fonts) {
        FillRect(0, 0, width, height, background);
    }

    void Set(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        const size_t i = (static_cast<size_t>(y) * w_ + x) * 3;
        px_[i] = c.r;
        px_[i + 1] = c.g;
        px_[i + 2] = c.b;
    }
    // `c` over what is there, `alpha` of 255 covering it.
    void Blend(int x, int y, Rgb c, uint8_t alpha) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        const size_t i = (static_cast<size_t>(y) * w_ + x) * 3;
        auto mix = [alpha](uint8_t under, uint8_t over) {
            // Adding 127 rounds to nearest, and the ends are exact: alpha 255 gives `over`, alpha
            // 0 gives `under`. Black over white at 128 gives (255 * 127 + 127) / 255 = 127.
            return static_cast<uint8_t>((under * (255 - alpha) + over * alpha + 127) / 255);
        };
        px_[i] = mix(px_[i], c.r);
        px_[i + 1] = mix(px_[i + 1], c.g);
        px_[i + 2] = mix(px_[i + 2], c.b);
    }
    void FillRect(int x0, int y0, int x1, int y1, Rgb c) {
        // Half-open ranges: x1 and y1 are not painted, and an empty or reversed rectangle paints
        // nothing.
        for (int y = std::max(y0, 0); y < std::min(y1, h_); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, w_); ++x) Set(x, y, c);
    }
    // A line `thickness` pixels wide, by stepping along its longer extent.
    void Line(double x0, double y0, double x1, double y1, int thickness, Rgb c) {
        // The extra 1 keeps the division below valid for a line of zero length and the samples
        // less than a pixel apart, so no gaps show.
        const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            // Thickness 3 covers x - 1 to x + 1, centred on the sample.
            FillRect(x - thickness / 2, y - thickness / 2, x - thickness / 2 + thickness,
                     y - thickness / 2 + thickness, c);
        }
    }

    int TextWidth(const std::string& text) const {
        return RasterLineWidth(fonts_, text, kTextHeight);
    }
    // Text with its top left at (x, y); `vertical` turns it a quarter left, reading upwards, its
    // left end at (x, y + TextWidth).
    void Text(int x, int y, const std::string& text, Rgb c, bool vertical = false) {
        const TextRaster r = RasterLine(fonts_, text, kTextHeight);
        for (int row = 0; row < r.height; ++row)
            for (int col = 0; col < r.width; ++col) {
                const uint8_t a = r.coverage[static_cast<size_t>(row) * r.width + col];
                if (a == 0) continue;
                // Turned left, a glyph row becomes a picture column, and text column 0 lands on
                // the lowest pixel, y + width - 1.
                if (vertical)
                    Blend(x + row, y + r.width - 1 - col, c, a);
                else
                    Blend(x + col, y + row, c, a);
            }
    }

    // Moves the buffer out, so this has to be the last call on the canvas.
    std::vector<uint8_t> Take() { return std::move(px_); }

  private:
    int w_, h_;
    std::vector<uint8_t> px_;
    const FontSet& fonts_;
};

// A round axis top at or above `value`, with the step of its ticks (1, 2 or 5 times a power of
// ten, four to ten ticks).
void NiceAxis(double value, double& top, double& step) {
    // Zero, negative, infinite and NaN values get an axis from 0 to 1, since the logarithm below
    // needs a positive finite number.
    if (!(value > 0) || !std::isfinite(value)) value = 1;
    // Aims at about five steps. For 37, 37 / 5 = 7.4 gives magnitude 1; steps 1, 2 and 5 would
    // need more than five ticks, so step 10 is taken and the top becomes 40.
    const double magnitude = std::pow(10.0, std::floor(std::log10(value / 5)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * magnitude;
        // The tolerance, here and in the ceil below, keeps rounding noise from adding a step when
        // the value is an exact multiple.
        if (value / step <= 5.0 + 1e-9) break;
    }
    top = std::ceil(value / step - 1e-9) * step;
}

// Tick label: one decimal for a step below 1, otherwise none, so step 0.2 gives "0.4" and step 20
// gives "40".
std::string Number(double v, double step) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", step < 1 ? 1 : 0, v);
    return text;
}

constexpr Rgb kBackground{255, 255, 255};
constexpr Rgb kInk{40, 40, 40};
constexpr Rgb kGrid{225, 225, 225};

}  // namespace

std::vector<uint8_t> LineChart::Render(const FontSet& fonts) const {
    Canvas canvas(width, height, kBackground, fonts);
    const int textH = static_cast<int>(kTextHeight);
    // The margins hold tick labels, turned axis labels, title and legend. At 800x480 the plot
    // spans x 84 to 716 and y 76 to 414; the smallest allowed size still leaves 32 by 18 pixels.
    const int left = 84, right = width - 84, top = 40 + 2 * textH, bottom = height - 30 - 2 * textH;
    const int plotW = right - left, plotH = bottom - top;
    const size_t n = categories.size();

    canvas.Text((width - canvas.TextWidth(title)) / 2, 12, title, kInk);

    // Left axis: bars, fixed range; its ticks carry the grid.
    const double barsTop = barsMax > 0 ? barsMax : 1;
    const double barsStep = barsTop / 5;
    for (int i = 0; i <= 5; ++i) {
        const int y = bottom - static_cast<int>(std::lround(plotH * i / 5.0));
        // No grid line at 0, where the category axis is drawn later.
        if (i > 0) canvas.FillRect(left + 1, y, right, y + 1, kGrid);
        canvas.FillRect(left - 6, y, left, y + 2, kInk);
        const std::string label = Number(barsStep * i, barsStep);
        canvas.Text(left - 10 - canvas.TextWidth(label), y - textH / 2, label, kInk);
    }
    // Right axis: the line, rounded up above its largest value.
    double lineMax = 0;
    // Without a finite value lineMax stays 0 and NiceAxis falls back to 0 to 1.
    for (double v : line.values)
        if (std::isfinite(v)) lineMax = std::max(lineMax, v);
    double lineTop = 1, lineStep = 1;
    NiceAxis(lineMax, lineTop, lineStep);
    // The quotient may fall just short of a whole number in floating point, so it is rounded, not
    // cut.
    const int lineTicks = static_cast<int>(std::lround(lineTop / lineStep));
    for (int i = 0; i <= lineTicks; ++i) {
        const int y = bottom - static_cast<int>(std::lround(plotH * i / double(lineTicks)));
        canvas.FillRect(right, y, right + 6, y + 2, kInk);
        canvas.Text(right + 10, y - textH / 2, Number(lineStep * i, lineStep), line.color);
    }

    // Bars, then the line over them, one slot per category.
    const double slot = n > 0 ? static_cast<double>(plotW) / n : plotW;
    // Middle of slot i: four categories at the default width have slots of 158 pixels, the first
    // centred at 84 + 79 = 163.
    auto centre = [&](size_t i) { return left + slot * (i + 0.5); };
    // A series shorter than the categories leaves the remaining slots empty.
    for (size_t i = 0; i < n && i < bars.values.size(); ++i) {
        const double v = bars.values[i];
        if (!std::isfinite(v)) continue;
        // Values outside 0 to barsTop are drawn at the nearer limit, so a bar cannot leave the
        // plot.
        const int h = static_cast<int>(std::lround(plotH * std::clamp(v / barsTop, 0.0, 1.0)));
        // Bars take about 60% of the slot, and at least two pixels when slots get very narrow.
        const int half = std::max(1, static_cast<int>(slot * 0.3));
        const int x = static_cast<int>(std::lround(centre(i)));
        canvas.FillRect(x - half, bottom - h, x + half, bottom, bars.color);
    }
    auto lineY = [&](double v) { return bottom - plotH * std::clamp(v / lineTop, 0.0, 1.0); };
    // A segment needs two finite ends, so a NaN breaks the line; a point alone between gaps still
    // gets its marker below.
    for (size_t i = 0; i + 1 < n && i + 1 < line.values.size(); ++i)
        if (std::isfinite(line.values[i]) && std::isfinite(line.values[i + 1]))
            canvas.Line(centre(i), lineY(line.values[i]), centre(i + 1), lineY(line.values[i + 1]),
                        3, line.color);
    for (size_t i = 0; i < n && i < line.values.size(); ++i) {
        if (!std::isfinite(line.values[i])) continue;
        const int x = static_cast<int>(std::lround(centre(i)));
        const int y = static_cast<int>(std::lround(lineY(line.values[i])));
        canvas.FillRect(x - 4, y - 4, x + 5, y + 5, line.color);
    }

    // Axes and category ticks over the data.
    canvas.FillRect(left - 1, top, left + 1, bottom + 1, kInk);
    canvas.FillRect(right - 1, top, right + 1, bottom + 1, kInk);
    canvas.FillRect(left - 1, bottom - 1, right + 1, bottom + 1, kInk);
    // Category labels thin out so that they never overlap.
    const int labelW = canvas.TextWidth("000") + 8;
    // With labels 30 pixels wide, labelW is 38; slots of 10 pixels give ceil(3.8) = 4, so
    // categories 0, 4, 8 and so on are labelled. The ticks themselves are not thinned.
    const size_t every = std::max<size_t>(1, static_cast<size_t>(std::ceil(labelW / slot)));
    for (size_t i = 0; i < n; ++i) {
        const int x = static_cast<int>(std::lround(centre(i)));
        canvas.FillRect(x - 1, bottom, x + 1, bottom + 6, kInk);
        if (i % every != 0) continue;
        canvas.Text(x - canvas.TextWidth(categories[i]) / 2, bottom + 10, categories[i], kInk);
    }
    canvas.Text((left + right - canvas.TextWidth(categoryLabel)) / 2, bottom + 16 + textH,
                categoryLabel, kInk);
    // Turned text extends downwards from y by its width, so TextWidth centres it vertically here.
    canvas.Text(12, (top + bottom - canvas.TextWidth(bars.axisLabel)) / 2, bars.axisLabel,
                bars.color, true);
    canvas.Text(width - 12 - textH, (top + bottom - canvas.TextWidth(line.axisLabel)) / 2,
                line.axisLabel, line.color, true);

    // Legend above the plot, right-aligned: a swatch and a label per series.
    int x = right;
    const int y = top - textH - 10;
    // Laid out from right to left, so the line's entry ends up rightmost and the bars' entry
    // before it.
    for (const ChartSeries* s : {&line, &bars}) {
        x -= canvas.TextWidth(s->label);
        canvas.Text(x, y, s->label, kInk);
        x -= 8 + textH;
        canvas.FillRect(x, y, x + textH, y + textH, s->color);
        x -= 24;
    }
    return canvas.Take();
}

bool LineChart::WritePng(const std::string& path, std::string& error) const {
    FontSet fonts;
    if (!fonts.LoadDefault(error)) {
        error = "cannot draw the chart's text: " + error;
        return false;
    }
    const std::vector<uint8_t> rgb = Render(fonts);
    Pixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgba.reserve(rgb.size() / 3 * 4);
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        pixels.rgba.insert(pixels.rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
    // The qualifier is needed: inside this member a plain WritePng would find the member itself.
    if (!hl::WritePng(pixels, path, error)) {
        error = "cannot write the chart: " + error;
        return false;
    }
    return true;
}

}  // namespace hl
