#pragma once
// The figures a soak run takes after each level, and the checks that tell a steady game from one
// that leaks memory or objects, lets its pools grow or slows down over a long session.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace hl {

// Taken as the scene reloads after the level (the level's objects gone, the next scene loaded).
struct SoakLevel {
    int64_t residentBytes = 0;   // /proc/self/statm
    int64_t heapBytes = 0;       // what the allocator handed out and has not got back
    size_t sceneObjects = 0;     // Scene::objectCount
    size_t liveObjects = 0;      // Object::LiveCount, components included
    size_t poolPeak = 0;         // most entries the level's pools held at once
    size_t deadPoolEntries = 0;  // pool entries whose object was gone, at the worst frame
    int64_t frames = 0;
    double frameSeconds = 0;  // CPU time of this thread spent in those frames
    int levelTemplate = -1;   // which of the game's level templates was played
};

struct SoakCheck {
    std::string name;
    bool checked = false;  // false: the run is too short for it
    bool passed = true;
    std::string figure;  // what was measured, printed either way
};

// Levels the memory and object checks wait for (the caches fill, the level mix settles), the
// windows of levels that pools and frame cost compare, the windows whose median memory is
// compared, and the growth allowed.
inline constexpr size_t kSoakWarmLevels = 50;
inline constexpr size_t kSoakCostWindow = 100;
inline constexpr size_t kSoakMemoryWindow = 25;
inline constexpr double kSoakTolerance = 0.10;

// Checks a run of `requested` levels; only growth fails a check, never a figure that fell:
// - levels: all played;
// - memory (100 levels and more): the median resident memory of the last 25 levels at most 10 %
//   above that of levels 51-75;
// - objects: scene and live objects after the last level no more than after level 50 (the
//   middle level on shorter runs);
// - pools: no pool entry naming a destroyed object; for 200 levels and more, the pool peak of
//   the last 100 levels at most 10 % above the first 100's;
// - frame cost (200 levels and more): the cost of a frame over the last 100 levels at most 10 %
//   above the first 100's.
// Pools and frame cost compare like with like: each of the last 100 levels against the median of
// its own level template over the first 100 (a late level from the random pool costs more than an
// early one of the sequence, and is no sign of decay), and the change is the median of theirs, so
// that a stretch of load on a busy machine, up to half the window, is not taken for decay.
std::vector<SoakCheck> CheckSoak(int requested, const std::vector<SoakLevel>& levels);

// One row per level, with a header: the figures behind the checks, for a closer look.
void WriteSoakCsv(const std::vector<SoakLevel>& levels, std::ostream& out);

// The resident memory of this process in bytes; 0 when /proc cannot tell.
int64_t ResidentBytes();
// Bytes of the heap in use: resident memory can grow from freed but kept pages, this cannot.
int64_t HeapBytesInUse();

// One line per check ("ok" / "FAILED" / "skipped", name, figure), then the verdict naming every
// check that failed ("soak: failed: memory, frame cost") or "soak: passed". True when passed.
bool PrintSoakChecks(const std::vector<SoakCheck>& checks, std::ostream& out);

}  // namespace hl
