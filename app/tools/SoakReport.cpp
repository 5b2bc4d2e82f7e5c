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
#include <functional>
#include <map>
#include <ostream>

namespace hl {

namespace {

std::string Format(const char* format, double a, double b, double c) {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

double Change(double from, double to) {
    return from > 0 ? (to - from) / from : 0;
}

// A sum over the levels of a window, per level template.
struct Sums {
    double value = 0;
    double count = 0;
};

// The first window's and the last window's means of value/count, over the templates played in
// both and weighted by how much of the last window each took. False when none is in both.
bool LikeForLike(const std::vector<SoakLevel>& levels, size_t window,
                 const std::function<Sums(const SoakLevel&)>& take, double& first, double& last) {
    std::map<int, Sums> early, late;
    for (size_t i = 0; i < window; ++i) {
        const Sums s = take(levels[i]);
        early[levels[i].levelTemplate].value += s.value;
        early[levels[i].levelTemplate].count += s.count;
    }
    for (size_t i = levels.size() - window; i < levels.size(); ++i) {
        const Sums s = take(levels[i]);
        late[levels[i].levelTemplate].value += s.value;
        late[levels[i].levelTemplate].count += s.count;
    }
    double weights = 0;
    first = last = 0;
    for (const auto& [kind, l] : late) {
        const auto e = early.find(kind);
        if (e == early.end() || e->second.count <= 0 || l.count <= 0) continue;
        first += l.count * e->second.value / e->second.count;
        last += l.value;
        weights += l.count;
    }
    if (weights <= 0) return false;
    first /= weights;
    last /= weights;
    return true;
}

}  // namespace

std::vector<SoakCheck> CheckSoak(int requested, const std::vector<SoakLevel>& levels) {
    std::vector<SoakCheck> checks;
    const int played = static_cast<int>(levels.size());
    const bool longRun = played >= 2 * kSoakWarmLevels;

    SoakCheck all{"levels", true, played == requested,
                  std::to_string(played) + " of " + std::to_string(requested) + " played"};
    checks.push_back(all);
    if (levels.empty()) return checks;

    // After level 50 on a long run; a short one has only its middle to compare with.
    const size_t ref = longRun ? kSoakWarmLevels - 1 : static_cast<size_t>(played - 1) / 2;
    const SoakLevel& at = levels[ref];
    const SoakLevel& end = levels.back();
    const std::string refName = "level " + std::to_string(ref + 1);

    SoakCheck memory{"memory", longRun, true, {}};
    const double grew =
        Change(static_cast<double>(at.residentBytes), static_cast<double>(end.residentBytes));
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

    size_t dead = 0;
    for (const SoakLevel& level : levels) dead = std::max(dead, level.deadPoolEntries);

    const bool windowed = played >= 2 * kSoakCostWindow;
    const size_t window = std::min<size_t>(kSoakCostWindow, levels.size());
    const std::string windows = " over the first " + std::to_string(window) + " levels, ";

    SoakCheck pools{"pools", true, dead == 0, std::to_string(dead) + " dead entries"};
    double firstPeak = 0, lastPeak = 0;
    if (windowed && LikeForLike(
                        levels, window,
                        [](const SoakLevel& l) {
                            return Sums{static_cast<double>(l.poolPeak), 1};
                        },
                        firstPeak, lastPeak)) {
        const double grew = Change(firstPeak, lastPeak);
        if (grew > kSoakTolerance) pools.passed = false;
        pools.figure = Format("mean peak %.0f entries", firstPeak, 0, 0) + windows +
                       Format("%.0f over the last (%+.1f %%); ", lastPeak, grew * 100, 0) +
                       pools.figure;
    }
    checks.push_back(pools);

    SoakCheck cost{"frame cost", windowed, true, {}};
    double first = 0, last = 0;
    if (windowed && !LikeForLike(
                        levels, window,
                        [](const SoakLevel& l) {
                            return Sums{l.frameSeconds, static_cast<double>(l.frames)};
                        },
                        first, last)) {
        cost.passed = false;
        cost.figure = "no level template played in both windows";
    } else {
        if (!windowed) {
            // Nothing to compare with: the mean of the whole run.
            double seconds = 0, frames = 0;
            for (const SoakLevel& l : levels) {
                seconds += l.frameSeconds;
                frames += static_cast<double>(l.frames);
            }
            first = last = frames > 0 ? seconds / frames : 0;
        }
        const double slower = Change(first, last);
        cost.passed = !windowed || std::fabs(slower) <= kSoakTolerance;
        cost.figure = Format("%.1f us a frame", first * 1e6, 0, 0) + windows +
                      Format("%.1f us over the last (%+.1f %%)", last * 1e6, slower * 100, 0);
    }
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
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

void WriteSoakCsv(const std::vector<SoakLevel>& levels, std::ostream& out) {
    out << "level,template,frames,frame_seconds,pool_peak,dead_pool_entries,resident_bytes,"
           "heap_bytes,scene_objects,live_objects\n";
    char row[256];
    for (size_t i = 0; i < levels.size(); ++i) {
        const SoakLevel& l = levels[i];
        std::snprintf(row, sizeof row, "%zu,%d,%lld,%.6f,%zu,%zu,%lld,%lld,%zu,%zu\n", i + 1,
                      l.levelTemplate, static_cast<long long>(l.frames), l.frameSeconds, l.poolPeak,
                      l.deadPoolEntries, static_cast<long long>(l.residentBytes),
                      static_cast<long long>(l.heapBytes), l.sceneObjects, l.liveObjects);
        out << row;
    }
}

void PrintSoakChecks(const std::vector<SoakCheck>& checks, std::ostream& out) {
    for (const SoakCheck& c : checks) {
        const char* verdict = !c.checked ? "skipped" : c.passed ? "ok" : "FAILED";
        out << "soak: " << verdict << ' ' << c.name << ": " << c.figure << '\n';
    }
}

}  // namespace hl
