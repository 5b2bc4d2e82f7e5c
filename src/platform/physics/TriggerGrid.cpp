/*
 * Finds the pairs of entries whose bounds overlap and whose layers and marks may meet, using a
 * hashed grid refilled on each call. Entries are split into 64 groups by layer and mark; for two
 * groups that meet, the small entries of one are put into cells and those of the other look them
 * up, while large entries are compared by bounds directly. Cells must be computed before the
 * inserts, and the inserts finished before the lookups. A pair comes out once, lower index first,
 * but the list is not sorted.
 */
#include "platform/physics/TriggerGrid.h"

#include <algorithm>
#include <cmath>

namespace hl::physics {

namespace {

// Three coordinates take 57 bits of the key and leave 7 for the group, which needs 6. Cells run
// from -262144 to 262143.
constexpr int kCoordBits = 19;
constexpr int kCoordLimit = 1 << (kCoordBits - 1);
constexpr long kMaxCellsInGrid = 64;  // more and the entry is tested by bounds alone

// Floor, not truncation: -0.25 belongs to cell -1, not 0. The negated test also catches NaN, and
// clamping comes before the cast, which is undefined out of range. Far entries crowd into the
// border cells but are still found there.
int CellOf(float v, float inv) {
    const float c = std::floor(v * inv);
    if (!(c > -kCoordLimit)) return -kCoordLimit;
    if (c >= kCoordLimit - 1) return kCoordLimit - 1;
    return static_cast<int>(c);
}

uint64_t KeyOf(int x, int y, int z, int group) {
    constexpr uint64_t mask = (1u << kCoordBits) - 1;
    return (static_cast<uint64_t>(x + kCoordLimit) & mask) |
           ((static_cast<uint64_t>(y + kCoordLimit) & mask) << kCoordBits) |
           ((static_cast<uint64_t>(z + kCoordLimit) & mask) << (2 * kCoordBits)) |
           (static_cast<uint64_t>(group) << (3 * kCoordBits));
}

// Takes high bits of the product, since its low bits depend only on the key's low bits, which hold
// x. The mask works only with a power-of-two table.
size_t HashOf(uint64_t key, size_t mask) {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace

int TriggerGrid::Head(uint64_t key) const {
    const size_t mask = table_.size() - 1;
    for (size_t i = HashOf(key, mask);; i = (i + 1) & mask) {
        const Slot& s = table_[i];
        // A slot with an old stamp is empty and ends the search. The loop needs one to stop on a
        // missing key, which the half-empty table provides.
        if (s.stamp != stamp_) return -1;
        if (s.key == key) return s.head;
    }
}

void TriggerGrid::Insert(uint64_t key, int entry) {
    const size_t mask = table_.size() - 1;
    for (size_t i = HashOf(key, mask);; i = (i + 1) & mask) {
        Slot& s = table_[i];
        if (s.stamp != stamp_) {
            s.stamp = stamp_;
            s.key = key;
            s.head = -1;
        } else if (s.key != key) {
            continue;
        }
        // Entries of one cell form a list through `next`, the newest first.
        nodes_.push_back({entry, s.head});
        s.head = static_cast<int>(nodes_.size()) - 1;
        return;
    }
}

void TriggerGrid::Probe(int q, int group, bool self, const std::vector<Entry>& entries,
                        std::vector<std::pair<int, int>>& pairs) const {
    const Cells& c = cells_[q];
    const Aabb& qb = entries[q].bounds;
    for (int x = c.lo[0]; x <= c.hi[0]; ++x)
        for (int y = c.lo[1]; y <= c.hi[1]; ++y)
            for (int z = c.lo[2]; z <= c.hi[2]; ++z)
                for (int n = Head(KeyOf(x, y, z, group)); n >= 0; n = nodes_[n].next) {
                    const int t = nodes_[n].entry;
                    // Within one group both entries look each other up; keeping only t > q takes
                    // the pair once and drops q itself.
                    if (self && t <= q) continue;
                    if (!qb.Overlaps(entries[t].bounds)) continue;
                    // Both sit in every cell of their common box: take the pair in its first.
                    const Cells& ct = cells_[t];
                    // If q spans x cells 2 to 5 and t spans 4 to 7, they share 4 and 5, and only
                    // the visit at max(2, 4) = 4 counts.
                    if (std::max(c.lo[0], ct.lo[0]) != x || std::max(c.lo[1], ct.lo[1]) != y ||
                        std::max(c.lo[2], ct.lo[2]) != z)
                        continue;
                    pairs.emplace_back(std::min(q, t), std::max(q, t));
                }
}

void TriggerGrid::FindPairs(const std::vector<Entry>& entries, const LayerMatrix& layers, Meet meet,
                            std::vector<std::pair<int, int>>& pairs) {
    pairs.clear();
    // A new stamp empties the whole table without touching it. When the counter wraps to 0, slots
    // left from long ago could look current, so they are cleared.
    if (++stamp_ == 0) {
        for (Slot& s : table_) s.stamp = 0;
        stamp_ = 1;
    }
    for (Group& g : groups_) {
        g.small.clear();
        g.large.clear();
    }
    const int n = static_cast<int>(entries.size());
    cells_.resize(entries.size());
    nodes_.clear();
    const float inv = 1.0f / cell_;
    for (int i = 0; i < n; ++i) {
        // About as many cells as the bounds span; the cells themselves only where needed.
        const Entry& e = entries[i];
        // A box 3 cells wide on each side gives 4 * 4 * 4 = 64 and stays small; at 3.1 cells it
        // gives about 68.9 and becomes large.
        const Vector3 span = (e.bounds.max - e.bounds.min) * inv + 1.0f;
        Group& g = groups_[(e.layer & 31) * 2 + (e.marked ? 1 : 0)];
        if (span.x * span.y * span.z > kMaxCellsInGrid)
            g.large.push_back(i);
        else
            g.small.push_back(i);
    }

    // The pairs of groups that meet, and for each the side that looks the other up: only a
    // side looked up goes into the grid.
    meetings_.clear();
    bool lookedUp[64] = {};
    bool probes[64] = {};
    for (int ga = 0; ga < 64; ++ga) {
        const Group& A = groups_[ga];
        if (A.small.empty() && A.large.empty()) continue;
        for (int gb = ga; gb < 64; ++gb) {
            const Group& B = groups_[gb];
            if (B.small.empty() && B.large.empty()) continue;
            if (!layers.Collides(ga / 2, gb / 2)) continue;
            const bool a = ga & 1, b = gb & 1;
            // AnyMarked needs at least one marked side; otherwise exactly one must be marked.
            if (meet == Meet::AnyMarked ? !a && !b : a == b) continue;
            meetings_.push_back({ga, gb});
            // A side nobody probes (facing only the ground, say) stays out of the grid.
            if (ga == gb) {
                lookedUp[ga] |= A.small.size() > 1;
                probes[ga] |= A.small.size() > 1;
            } else {
                // The side with fewer entries probes, A on a tie. The final loop repeats this
                // comparison and must agree with it, or it would look in a group that was never
                // inserted.
                const bool aProbes = A.small.size() <= B.small.size();
                if (!(aProbes ? A : B).small.empty()) {
                    lookedUp[aProbes ? gb : ga] = true;
                    probes[aProbes ? ga : gb] = true;
                }
            }
        }
    }
    for (int g = 0; g < 64; ++g) {
        if (!lookedUp[g] && !probes[g]) continue;
        for (int i : groups_[g].small) {
            Cells& c = cells_[i];
            for (int k = 0; k < 3; ++k) {
                c.lo[k] = CellOf(entries[i].bounds.min[k], inv);
                c.hi[k] = CellOf(entries[i].bounds.max[k], inv);
            }
        }
    }
    long inserts = 0;
    for (int g = 0; g < 64; ++g) {
        if (!lookedUp[g]) continue;
        for (int i : groups_[g].small) {
            const Cells& c = cells_[i];
            inserts += static_cast<long>(c.hi[0] - c.lo[0] + 1) * (c.hi[1] - c.lo[1] + 1) *
                       (c.hi[2] - c.lo[2] + 1);
        }
    }
    // At least twice the inserts keeps the table half empty: 1000 inserts need 2048 slots. Growing
    // it needs no rehash, as its contents are already stale.
    size_t capacity = 64;
    while (capacity < static_cast<size_t>(inserts) * 2) capacity *= 2;
    if (table_.size() < capacity) table_.resize(capacity);
    for (int g = 0; g < 64; ++g) {
        if (!lookedUp[g]) continue;
        for (int i : groups_[g].small) {
            const Cells& c = cells_[i];
            for (int x = c.lo[0]; x <= c.hi[0]; ++x)
                for (int y = c.lo[1]; y <= c.hi[1]; ++y)
                    for (int z = c.lo[2]; z <= c.hi[2]; ++z) Insert(KeyOf(x, y, z, g), i);
        }
    }

    auto byBounds = [&](int a, int b) {
        if (entries[a].bounds.Overlaps(entries[b].bounds))
            pairs.emplace_back(std::min(a, b), std::max(a, b));
    };
    for (const auto& [ga, gb] : meetings_) {
        const Group& A = groups_[ga];
        const Group& B = groups_[gb];
        if (ga == gb) {
            if (probes[ga])
                for (int q : A.small) Probe(q, ga, true, entries, pairs);
            // A large entry meets all small ones, and only the large ones after it, so no pair
            // repeats.
            for (size_t i = 0; i < A.large.size(); ++i) {
                for (int t : A.small) byBounds(A.large[i], t);
                for (size_t j = i + 1; j < A.large.size(); ++j) byBounds(A.large[i], A.large[j]);
            }
            continue;
        }
        if (A.small.size() <= B.small.size()) {
            for (int q : A.small) Probe(q, gb, false, entries, pairs);
        } else {
            for (int q : B.small) Probe(q, ga, false, entries, pairs);
        }
        for (int a : A.large) {
            for (int b : B.small) byBounds(a, b);
            for (int b : B.large) byBounds(a, b);
        }
        // Large against large was covered just above, so only A's small entries remain.
        for (int a : A.small)
            for (int b : B.large) byBounds(a, b);
    }
}

}  // namespace hl::physics
