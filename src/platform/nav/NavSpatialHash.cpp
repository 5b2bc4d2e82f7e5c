#include "platform/nav/NavSpatialHash.h"

#include <algorithm>

namespace hl {

void NavSpatialHash::Build(const std::vector<Vector3>& points, const std::vector<bool>& use,
                           float cellSize) {
    invCell_ = 1.0f / std::max(cellSize, 1e-3f);
    // About two buckets a point keeps the buckets short.
    size_t buckets = 16;
    while (buckets < points.size() * 2) buckets <<= 1;
    mask_ = static_cast<uint32_t>(buckets - 1);
    start_.assign(buckets + 1, 0);
    bucket_.resize(points.size());
    uint32_t used = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        if (!use[i]) continue;
        const uint32_t b = Bucket(Cell(points[i].x), Cell(points[i].z));
        bucket_[i] = b;
        ++start_[b];
        ++used;
    }
    // Each bucket's end, then filled backwards from it: its points end up in index order and
    // start_[b] at its first.
    uint32_t sum = 0;
    for (size_t b = 0; b < buckets; ++b) start_[b] = sum += start_[b];
    start_[buckets] = used;
    entries_.resize(used);
    for (size_t i = points.size(); i-- > 0;) {
        if (!use[i]) continue;
        entries_[--start_[bucket_[i]]] = {points[i], static_cast<int>(i)};
    }
}

}  // namespace hl
