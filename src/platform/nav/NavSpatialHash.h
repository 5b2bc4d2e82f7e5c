#pragma once
// A hashed grid of points in the ground plane (x, z), rebuilt every frame, for finding the
// agents near an agent without looking at all of them. The points are kept sorted by bucket in
// one array, each with its place, so that a search reads them in a row.
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace hl {

class NavSpatialHash {
  public:
    struct Entry {
        Vector3 point;
        int index;
    };

    // cellSize should be at least the largest distance asked of ForEachAdmittedNear [wu, > 0].
    void Build(const std::vector<Vector3>& points, const std::vector<bool>& use, float cellSize);

    // A walk over the points from the last index down, each meeting only those after it: none
    // is admitted at first, then Admit adds the used points one by one, from the last down.
    void AdmitNone() { from_.assign(start_.begin() + 1, start_.end()); }
    void Admit(size_t index) { --from_[bucket_[index]]; }

    // Calls f(first, last) for each bucket of the 3 x 3 cells around p, once however many of
    // the cells share it: [first, last) holds the admitted points of the bucket, in index
    // order, among them every admitted point within cellSize of p.
    template <class F>
    void ForEachAdmittedNear(const Vector3& p, F&& f) const {
        if (from_.empty()) return;
        const int cx = Cell(p.x), cz = Cell(p.z);
        uint32_t seen[9];
        int nseen = 0;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                const uint32_t b = Bucket(cx + dx, cz + dz);
                bool dup = false;
                for (int k = 0; k < nseen; ++k) dup |= seen[k] == b;
                if (dup) continue;  // two cells may share a bucket
                seen[nseen++] = b;
                if (from_[b] != start_[b + 1])
                    f(entries_.data() + from_[b], entries_.data() + start_[b + 1]);
            }
    }

  private:
    int Cell(float v) const { return static_cast<int>(std::floor(v * invCell_)); }
    uint32_t Bucket(int cx, int cz) const {
        const uint32_t h =
            static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cz) * 19349663u;
        return h & mask_;
    }

    float invCell_ = 1;
    uint32_t mask_ = 0;
    std::vector<uint32_t> start_;  // bucket b's entries are [start_[b], start_[b + 1])
    std::vector<uint32_t> from_;   // and its admitted ones [from_[b], start_[b + 1])
    std::vector<uint32_t> bucket_;
    std::vector<Entry> entries_;
};

}  // namespace hl
