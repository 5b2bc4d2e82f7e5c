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

std::string Percent(double change) {
    return Format("%+.1f %%", change * 100, 0, 0);
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double MedianOf(const std::vector<SoakLevel>& levels, size_t from, size_t to,
                const std::function<double(const SoakLevel&)>& take) {
    std::vector<double> values;
    for (size_t i = from; i < to; ++i) values.push_back(take(levels[i]));
    return Median(std::move(values));
}

// A figure of the last levels against the same figure of the first, compared like with like:
// late levels come from the random pool and cost more than the early ones of the sequence, so
// each late level is set against the median of its own template over the first window. The
// change is the median of those late levels' changes, so that a stretch of load on a busy
// machine (up to half the window) or a few odd levels do not read as decay.
struct LikeForLike {
    bool judged = false;  // false when no template was played in both windows
    double first = 0;     // the first window's figure, in the last window's mix of templates
    double last = 0;
    double change = 0;
};

// `value` of a level over the `weight` it is averaged by (its frames for a cost per frame).
LikeForLike CompareLikeForLike(const std::vector<SoakLevel>& levels,
                               const std::function<double(const SoakLevel&)>& value,
                               const std::function<double(const SoakLevel&)>& weight) {
    std::map<int, std::vector<double>> early;
    for (size_t i = 0; i < kSoakCostWindow; ++i)
        if (weight(levels[i]) > 0)
            early[levels[i].levelTemplate].push_back(value(levels[i]) / weight(levels[i]));
    std::map<int, double> base;
    for (auto& [kind, values] : early) base[kind] = Median(std::move(values));

    LikeForLike r;
    std::vector<double> changes;
    double expected = 0, weights = 0;
    for (size_t i = levels.size() - kSoakCostWindow; i < levels.size(); ++i) {
        const auto b = base.find(levels[i].levelTemplate);
        const double w = weight(levels[i]);
        if (b == base.end() || b->second <= 0 || w <= 0) continue;
        changes.push_back(value(levels[i]) / w / b->second - 1);
        expected += b->second * w;
        weights += w;
    }
    if (changes.empty()) return r;
    r.judged = true;
    r.change = Median(std::move(changes));
    r.first = expected / weights;
    r.last = r.first * (1 + r.change);
    return r;
}

}  // namespace

std::vector<SoakCheck> CheckSoak(int requested, const std::vector<SoakLevel>& levels) {
    std::vector<SoakCheck> checks;
    const int played = static_cast<int>(levels.size());
    const bool longRun = levels.size() >= 2 * kSoakWarmLevels;

    SoakCheck all{"levels", true, played == requested,
                  std::to_string(played) + " of " + std::to_string(requested) + " played"};
    checks.push_back(all);
    if (levels.empty()) return checks;

    // After level 50 on a long run; a short one has only its middle to compare with.
    const size_t ref = longRun ? kSoakWarmLevels - 1 : static_cast<size_t>(played - 1) / 2;
    const SoakLevel& at = levels[ref];
    const SoakLevel& end = levels.back();
    const std::string refName = "level " + std::to_string(ref + 1);

    // The median of a window after the warm-up against that of the last window: a single sample
    // can catch the kernel taking pages back on a busy machine. Only growth is a fault.
    SoakCheck memory{"memory", longRun, true, {}};
    auto mib = [](int64_t bytes) { return static_cast<double>(bytes) / 1048576.0; };
    if (longRun) {
        const size_t from = kSoakWarmLevels, to = kSoakWarmLevels + kSoakMemoryWindow;
        const size_t last = levels.size() - kSoakMemoryWindow;
        auto resident = [&](const SoakLevel& l) { return mib(l.residentBytes); };
        auto heap = [&](const SoakLevel& l) { return mib(l.heapBytes); };
        const double before = MedianOf(levels, from, to, resident);
        const double after = MedianOf(levels, last, levels.size(), resident);
        const double grew = Change(before, after);
        memory.passed = grew <= kSoakTolerance;
        memory.figure = Format("median %.1f MiB over levels %.0f-%.0f, ", before,
                               static_cast<double>(from + 1), static_cast<double>(to)) +
                        Format("%.1f MiB over the last %.0f (", after,
                               static_cast<double>(kSoakMemoryWindow), 0) +
                        Percent(grew) +
                        Format("); heap in use %.1f -> %.1f MiB", MedianOf(levels, from, to, heap),
                               MedianOf(levels, last, levels.size(), heap), 0);
    } else {
        memory.figure = Format("%.1f MiB after the last level", mib(end.residentBytes), 0, 0);
    }
    checks.push_back(memory);

    // The reloaded scene is the same every time: any growth is something left behind.
    SoakCheck objects{"objects", true, true, {}};
    objects.passed = end.sceneObjects <= at.sceneObjects && end.liveObjects <= at.liveObjects;
    objects.figure = "scene " + std::to_string(at.sceneObjects) + " -> " +
                     std::to_string(end.sceneObjects) + ", live " + std::to_string(at.liveObjects) +
                     " -> " + std::to_string(end.liveObjects) + " (after " + refName +
                     " -> after the last)";
    checks.push_back(objects);

    const bool windowed = levels.size() >= 2 * kSoakCostWindow;
    const std::string window = std::to_string(kSoakCostWindow);

    size_t dead = 0;
    for (const SoakLevel& level : levels) dead = std::max(dead, level.deadPoolEntries);
    SoakCheck pools{"pools", true, dead == 0, std::to_string(dead) + " dead entries"};
    if (windowed) {
        const LikeForLike p = CompareLikeForLike(
            levels, [](const SoakLevel& l) { return static_cast<double>(l.poolPeak); },
            [](const SoakLevel&) { return 1.0; });
        if (p.judged) {
            if (p.change > kSoakTolerance) pools.passed = false;
            pools.figure = Format("peak %.0f entries over the first ", p.first, 0, 0) + window +
                           Format(" levels, %.0f over the last ", p.last, 0, 0) + window + " (" +
                           Percent(p.change) + ", like for like); " + pools.figure;
        }
    }
    checks.push_back(pools);

    SoakCheck cost{"frame cost", windowed, true, {}};
    if (windowed) {
        const LikeForLike c = CompareLikeForLike(
            levels, [](const SoakLevel& l) { return l.frameSeconds; },
            [](const SoakLevel& l) { return static_cast<double>(l.frames); });
        if (!c.judged) {
            cost.passed = false;
            cost.figure = "no level template played in both windows";
        } else {
            cost.passed = c.change <= kSoakTolerance;
            cost.figure = Format("%.1f us a frame over the first ", c.first * 1e6, 0, 0) + window +
                          Format(" levels, %.1f us over the last ", c.last * 1e6, 0, 0) + window +
                          " (" + Percent(c.change) + ", like for like)";
        }
    } else {
        double seconds = 0, frames = 0;
        for (const SoakLevel& l : levels) {
            seconds += l.frameSeconds;
            frames += static_cast<double>(l.frames);
        }
        cost.figure = Format("%.1f us a frame over the whole run",
                             frames > 0 ? seconds / frames * 1e6 : 0.0, 0, 0);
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

bool PrintSoakChecks(const std::vector<SoakCheck>& checks, std::ostream& out) {
    std::string failed;
    for (const SoakCheck& c : checks) {
        const char* verdict = !c.checked ? "skipped" : c.passed ? "ok" : "FAILED";
        out << "soak: " << verdict << ' ' << c.name << ": " << c.figure << '\n';
        if (c.checked && !c.passed) failed += (failed.empty() ? "" : ", ") + c.name;
    }
    out << (failed.empty() ? "soak: passed" : "soak: failed: " + failed) << '\n';
    return failed.empty();
}

}  // namespace hl
