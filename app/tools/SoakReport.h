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

// Levels the memory and object checks wait for (the caches fill, the level mix settles), and the
// window the frame cost is averaged over.
inline constexpr int kSoakWarmLevels = 50;
inline constexpr int kSoakCostWindow = 100;
inline constexpr double kSoakTolerance = 0.10;

// Checks a run of `requested` levels: all played; for 100 levels and more, resident memory and
// live objects after the last level against after level 50 (shorter runs compare against the
// middle level, objects only); pools never holding dead objects; for 200 levels and more, the
// last 100 levels against the first 100: the mean frame cost within 10 % and the mean pool peak
// no more than 10 % higher. Those two compare like with like: levels drawn from the same
// template in both windows, weighted by the last window's mix, since a late level from the
// random pool costs more than an early one and is no sign of decay.
std::vector<SoakCheck> CheckSoak(int requested, const std::vector<SoakLevel>& levels);

// One row per level, with a header: the figures behind the checks, for a closer look.
void WriteSoakCsv(const std::vector<SoakLevel>& levels, std::ostream& out);

// The resident memory of this process in bytes; 0 when /proc cannot tell.
int64_t ResidentBytes();
// Bytes of the heap in use: resident memory can grow from freed but kept pages, this cannot.
int64_t HeapBytesInUse();

// One line per check ("ok" / "FAILED" / "skipped", name, figure).
void PrintSoakChecks(const std::vector<SoakCheck>& checks, std::ostream& out);

}  // namespace hl
