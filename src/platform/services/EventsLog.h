#pragma once
// The events log: one JSON object per line for every event the outside services see, so a run can
// be checked from outside the program. Each line starts with "t" (scaled game seconds) and
// "frame" (Time::frameCount), then "service" and the event's own fields:
//   {"t": 1.25, "frame": 75, "service": "analytics", "kind": "level", "name": "started", ...}
// Writes are thread-safe: a line is written whole under a lock and flushed before Write returns.
// A line that cannot be written (a full disk, an I/O error) is said once on stderr, naming the
// file and the cause; the file takes no more lines after it, and WriteFailed() turns true so that
// the run can end with a failing status.
// Lines written from a thread other than the one that created the log carry the time of the
// latest frame seen by that thread (reading the frame clock there would race with the loop).
// Platform-internal (it speaks JSON): game code reaches the services through Services.h.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/data/Json.h"

namespace hl {

class EventsLog {
  public:
    // Lines are kept in memory only (for tests): see Lines().
    EventsLog();
    ~EventsLog();
    EventsLog(const EventsLog&) = delete;
    EventsLog& operator=(const EventsLog&) = delete;

    // A log written to `path` (created or emptied; its folder is created). Null with `error` set
    // when the file cannot be opened.
    static std::unique_ptr<EventsLog> OpenFile(const std::string& path, std::string& error);

    // Writes {"t", "frame", "service": service, ...fields}. `fields` must be an object.
    void Write(std::string_view service, const Json& fields);

    // Called by the loop's thread each frame, so lines from other threads carry a fresh time.
    void PublishClock();

    // Every line written, in order, when the log is in memory; empty for a file log.
    std::vector<std::string> Lines() const;
    const std::string& path() const { return path_; }
    // True once a line could not be written to the file: the log is incomplete.
    bool WriteFailed() const { return failed_.load(); }

    // Listeners see every event as written (with "t", "frame" and "service"), on the writing
    // thread and under the log's lock: they must be quick and must not write to the log.
    int AddListener(std::function<void(const Json&)> listener);
    void RemoveListener(int id);

  private:
    mutable std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::string path_;
    bool inMemory_ = true;
    std::atomic<bool> failed_{false};
    std::vector<std::string> lines_;
    std::vector<std::pair<int, std::function<void(const Json&)>>> listeners_;
    int nextListener_ = 1;
    std::thread::id loopThread_;
    std::atomic<double> clockTime_{0};
    std::atomic<uint64_t> clockFrame_{0};
};

// `j` as one line of text with ", " and ": " between items, as the events log writes it.
std::string EventLine(const Json& j);

}  // namespace hl
