#pragma once
// Broadphase for trigger contacts: a uniform hash grid rebuilt every step. Entries are grouped
// by (layer, marked or not), and only group pairs that can meet are looked at: layers that
// collide, with a mark on at least one side (the mark is "trigger" for trigger contacts), or with
// one marked and one unmarked side (kinematic against dynamic bodies, for the solver). For each
// such pair the smaller group looks up the other's cells, so a few zombies against thousands of
// bullets costs a few zombie lookups, and bullets never look at one another when their layer
// ignores itself. Entries too large for the grid (the ground) are kept apart and tested by their
// bounds.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/physics/LayerMatrix.h"
#include "platform/physics/ShapeGeometry.h"

namespace hl::physics {

class TriggerGrid {
  public:
    struct Entry {
        int id = 0;  // caller's index, handed back in pairs
        Aabb bounds;
        int layer = 0;
        bool marked = false;
    };
    enum class Meet { AnyMarked, MarkedWithUnmarked };

    void SetCellSize(float size) { cell_ = size; }
    float cellSize() const { return cell_; }

    // Every pair of entries whose bounds overlap and that may meet, each once, as (a, b) with
    // a before b in `entries`, into `pairs` (emptied first; in no particular order).
    void FindPairs(const std::vector<Entry>& entries, const LayerMatrix& layers, Meet meet,
                   std::vector<std::pair<int, int>>& pairs);

  private:
    struct Cells {
        int lo[3];
        int hi[3];
    };
    struct Slot {
        uint64_t key = 0;
        uint32_t stamp = 0;
        int head = -1;
    };
    struct Node {
        int entry;
        int next;
    };
    struct Group {
        std::vector<int> small;  // in the grid
        std::vector<int> large;  // tested by bounds alone
    };

    int Head(uint64_t key) const;
    void Insert(uint64_t key, int entry);
    void Probe(int q, int group, bool self, const std::vector<Entry>& entries,
               std::vector<std::pair<int, int>>& pairs) const;

    float cell_ = 2.0f;
    std::vector<Cells> cells_;
    std::vector<Slot> table_;
    std::vector<Node> nodes_;
    uint32_t stamp_ = 0;
    Group groups_[64];
    std::vector<std::pair<int, int>> meetings_;  // of groups, this call
};

}  // namespace hl::physics
