/*
 * Picks quantiles and the maximum from the recorded times; Quantile partly sorts a copy, so the
 * record keeps its order.
 */
#include "FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace hl::bench {

double FrameTimes::Quantile(double q) const {
    if (seconds_.empty()) return 0;
    std::vector<double> sorted = seconds_;
    // The nearest rank, without interpolation: of four times, 0.5 gives 1.5, rounded to index 2.
    const auto k = static_cast<size_t>(
        std::lround(std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size() - 1)));
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(k), sorted.end());
    return sorted[k];
}

double FrameTimes::Max() const {
    return seconds_.empty() ? 0 : *std::max_element(seconds_.begin(), seconds_.end());
}

}  // namespace hl::bench
