#include "platform/nav/NavSpatialHash.h"

#include <algorithm>

namespace hl {

void NavSpatialHash::Build(const std::vector<Vector3>& points, const std::vector<bool>& use,
                           float cellSize) {
    invCell_ = 1.0f / std::max(cellSize, 1e-3f);
    // About two buckets a point keeps the chains short.
    size_t buckets = 16;
    while (buckets < points.size() * 2) buckets <<= 1;
    mask_ = static_cast<uint32_t>(buckets - 1);
    head_.assign(buckets, -1);
    next_.assign(points.size(), -1);
    // Filled backwards so that every chain lists its points in index order.
    for (size_t i = points.size(); i-- > 0;) {
        if (!use[i]) continue;
        const uint32_t b = Bucket(Cell(points[i].x), Cell(points[i].z));
        next_[i] = head_[b];
        head_[b] = static_cast<int>(i);
    }
}

}  // namespace hl
