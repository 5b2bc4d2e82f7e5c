#include "platform/nav/NavSpatialHash.h"

namespace hl {

void NavSpatialHash::Build(const std::vector<Vector3>& points, const std::vector<bool>& use,
                           float cellSize) {
    invCell_ = 1.0f / std::max(cellSize, 1e-3f);
    // About two buckets a point keeps the runs short.
    size_t buckets = 16;
    while (buckets < points.size() * 2) buckets <<= 1;
    mask_ = static_cast<uint32_t>(buckets - 1);
    // Counted, then placed in index order: a stable sort by bucket.
    start_.assign(buckets + 1, 0);
    bucketOf_.resize(points.size());
    int used = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        if (!use[i]) continue;
        const uint32_t b = Bucket(Cell(points[i].x), Cell(points[i].z));
        bucketOf_[i] = b;
        ++start_[b + 1];
        ++used;
    }
    for (size_t b = 0; b < buckets; ++b) start_[b + 1] += start_[b];
    order_.resize(static_cast<size_t>(used));
    std::vector<int>& fill = scratch_;
    fill.assign(start_.begin(), start_.end() - 1);
    for (size_t i = 0; i < points.size(); ++i)
        if (use[i]) order_[static_cast<size_t>(fill[bucketOf_[i]]++)] = static_cast<int>(i);
}

}  // namespace hl
