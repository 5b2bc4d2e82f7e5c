#pragma once
// A chart of per-category figures drawn into an RGB picture by our own code and written as PNG:
// one series as bars against the left axis, one as a line against the right axis, with ticks,
// grid, legend and labels in the UI's fonts.
#include <cstdint>
#include <string>
#include <vector>

namespace hl {

class FontSet;

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

struct ChartSeries {
    std::string label;           // in the legend
    std::string axisLabel;       // beside its axis
    std::vector<double> values;  // one per category; a NaN leaves its place empty
    Rgb color;
};

struct LineChart {
    int width = 800;   // [px] [Limit: >= 200]
    int height = 480;  // [px] [Limit: >= 160]
    std::string title;
    std::string categoryLabel;            // under the category axis
    std::vector<std::string> categories;  // tick labels, left to right
    ChartSeries bars;                     // left axis from 0 to barsMax
    double barsMax = 100;
    ChartSeries line;  // right axis from 0 to a round value above its largest

    // width * height * 3 bytes, rows from the top.
    std::vector<uint8_t> Render(const FontSet& fonts) const;
    // false with `error` set when the file cannot be written.
    bool WritePng(const std::string& path, std::string& error) const;
};

}  // namespace hl
