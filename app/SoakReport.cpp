/*
 * Judges a run of levels by comparing late figures with earlier ones, so that memory, objects,
 * pool entries or frame time that creep up show as failed checks. CheckSoak works only on the
 * recorded levels it is given and returns its checks in a fixed order, each with a verdict and a
 * readable figure for PrintSoakChecks to write out. The two byte readers sample the running
 * process and share no state with the checks.
 */
#include "SoakReport.h"

#include <malloc.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// From the AddressSanitizer runtime (its header is not installed with GCC).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>

namespace hl {

namespace {

// The format may hold floating-point conversions only, since the three values are passed as
// doubles; spare ones are ignored and text past 199 characters is cut.
std::string Format(const char* format, double a, double b, double c) {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Relative change: 100 to 125 gives 0.25. A zero start gives 0 instead of a division by zero.
double Change(double from, double to) {
    return from > 0 ? (to - from) / from : 0;
}

// Mean CPU time of a frame over levels [first, last) (0-based).
double MeanFrameCost(const std::vector<SoakLevel>& levels, size_t first, size_t last) {
    // Totals are divided once, so long levels weigh more: 100 frames in 1 s and 300 in 1 s give 2
    // / 400 = 5 ms, not the 6.7 ms mean of the two averages.
    int64_t frames = 0;
    double seconds = 0;
    for (size_t i = first; i < last; ++i) {
        frames += levels[i].frames;
        seconds += levels[i].frameSeconds;
    }
    return frames > 0 ? seconds / static_cast<double>(frames) : 0;
}

}  // namespace

std::vector<SoakCheck> CheckSoak(int requested, const std::vector<SoakLevel>& levels) {
    std::vector<SoakCheck> checks;
    const int played = static_cast<int>(levels.size());
    const bool longRun = played >= 2 * kSoakWarmLevels;

    SoakCheck all{"levels", true, played == requested,
                  std::to_string(played) + " of " + std::to_string(requested) + " played"};
    checks.push_back(all);
    // The reference index and back() below need at least one level.
    if (levels.empty()) return checks;

    // After level 50 on a long run; a short one has only its middle to compare with.
    const size_t ref = longRun ? kSoakWarmLevels - 1 : static_cast<size_t>(played - 1) / 2;
    // A short run of 5 levels takes index (5 - 1) / 2 = 2, the third level; with a single level,
    // both references are the same entry.
    const SoakLevel& at = levels[ref];
    const SoakLevel& end = levels.back();
    const std::string refName = "level " + std::to_string(ref + 1);

    SoakCheck memory{"memory", longRun, true, {}};
    const double grew =
        Change(static_cast<double>(at.residentBytes), static_cast<double>(end.residentBytes));
    // A fall beyond the tolerance fails as a rise does; a short run still gets its figure but
    // cannot fail.
    memory.passed = !longRun || std::fabs(grew) <= kSoakTolerance;
    memory.figure =
        Format("%.1f MiB after ", static_cast<double>(at.residentBytes) / 1048576.0, 0, 0) +
        refName +
        Format(", %.1f MiB after the last (%+.1f %%)",
               static_cast<double>(end.residentBytes) / 1048576.0, grew * 100, 0);
    memory.figure +=
        Format("; heap in use %.1f -> %.1f MiB", static_cast<double>(at.heapBytes) / 1048576.0,
               static_cast<double>(end.heapBytes) / 1048576.0, 0);
    checks.push_back(memory);

    // The reloaded scene is the same every time: any growth is something left behind.
    SoakCheck objects{"objects", true, true, {}};
    objects.passed = end.sceneObjects <= at.sceneObjects && end.liveObjects <= at.liveObjects;
    objects.figure = "scene " + std::to_string(at.sceneObjects) + " -> " +
                     std::to_string(end.sceneObjects) + ", live " + std::to_string(at.liveObjects) +
                     " -> " + std::to_string(end.liveObjects) + " (after " + refName +
                     " -> after the last)";
    checks.push_back(objects);

    size_t dead = 0, early = 0, late = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        dead = std::max(dead, levels[i].deadPoolEntries);
        (i <= ref ? early : late) = std::max(i <= ref ? early : late, levels[i].poolPeak);
    }
    SoakCheck pools{"pools", true, dead == 0, {}};
    // Only growth counts here, and only on a long run, while a dead entry fails a run of any
    // length.
    if (longRun && static_cast<double>(late) > static_cast<double>(early) * (1 + kSoakTolerance))
        pools.passed = false;
    pools.figure = "peak " + std::to_string(early) + " entries up to " + refName + ", " +
                   std::to_string(late) + " after; " + std::to_string(dead) + " dead entries";
    checks.push_back(pools);

    const bool costRun = played >= 2 * kSoakCostWindow;
    SoakCheck cost{"frame cost", costRun, true, {}};
    // Capped at the level count so that the unsigned subtraction below cannot wrap. Under two full
    // windows the two ranges share levels, so the cost is shown but not judged.
    const size_t window = std::min<size_t>(kSoakCostWindow, levels.size());
    const double first = MeanFrameCost(levels, 0, window);
    const double last = MeanFrameCost(levels, levels.size() - window, levels.size());
    const double slower = Change(first, last);
    cost.passed = !costRun || std::fabs(slower) <= kSoakTolerance;
    cost.figure = Format("%.1f us a frame over the first %.0f levels, %.1f us over the last",
                         first * 1e6, static_cast<double>(window), last * 1e6) +
                  Format(" (%+.1f %%)", slower * 100, 0, 0);
    checks.push_back(cost);
    return checks;
}

int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

int64_t HeapBytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer replaces malloc, so glibc's figures stay at zero.
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    // Large blocks that malloc maps on their own are counted in hblkhd, not in uordblks.
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

void PrintSoakChecks(const std::vector<SoakCheck>& checks, std::ostream& out) {
    for (const SoakCheck& c : checks) {
        // The checked flag is tested first, as a skipped check still has passed set to true.
        const char* verdict = !c.checked ? "skipped" : c.passed ? "ok" : "FAILED";
        out << "soak: " << verdict << ' ' << c.name << ": " << c.figure << '\n';
    }
}

}  // namespace hl
