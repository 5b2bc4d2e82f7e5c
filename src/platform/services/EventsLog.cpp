/*
 * Turns each event into one line of JSON and hands it to the file, the in-memory list and the
 * listeners. One mutex covers all three, so they see events in the same order. The game clock
 * reaches writers on other threads through two atomics that only the creating thread refreshes.
 * After the first failed write the file gets nothing more, while listeners still get every event.
 */
#include "platform/services/EventsLog.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hl {

namespace {

// Containers are walked recursively to get the spacing, and only keys and plain values go through
// dump: {"a":[1,2]} comes out as {"a": [1, 2]}.
void AppendLine(const Json& j, std::string& out) {
    if (j.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            out += Json(it.key()).dump();
            out += ": ";
            AppendLine(it.value(), out);
        }
        out += '}';
    } else if (j.is_array()) {
        out += '[';
        for (size_t i = 0; i < j.size(); ++i) {
            if (i) out += ", ";
            AppendLine(j[i], out);
        }
        out += ']';
    } else {
        // Invalid UTF-8 in a message must not make the line unreadable.
        out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

// Microseconds are plenty, and keep 1.25 from printing as 1.2500000000000002.
double RoundTime(double t) {
    return std::round(t * 1e6) / 1e6;
}

}  // namespace

std::string EventLine(const Json& j) {
    std::string out;
    AppendLine(j, out);
    return out;
}

// The constructing thread counts as the loop's thread, so the log must be created there or the
// clock stays at zero.
EventsLog::EventsLog() : loopThread_(std::this_thread::get_id()) {}

EventsLog::~EventsLog() {
    if (file_) std::fclose(file_);
}

std::unique_ptr<EventsLog> EventsLog::OpenFile(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    // The result in ec is not looked at: if the folder could not be made, fopen fails and reports
    // it.
    if (!parent.empty()) fs::create_directories(parent, ec);
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        error = "events: cannot write " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    auto log = std::make_unique<EventsLog>();
    log->file_ = f;
    log->path_ = path;
    log->inMemory_ = false;
    return log;
}

void EventsLog::PublishClock() {
    // Write calls this from any thread; elsewhere than on the loop's thread the last published
    // values stand.
    if (std::this_thread::get_id() != loopThread_) return;
    clockTime_.store(Time::timeD, std::memory_order_relaxed);
    clockFrame_.store(Time::frameCount, std::memory_order_relaxed);
}

void EventsLog::Write(std::string_view service, const Json& fields) {
    PublishClock();
    Json line = Json::object();
    line["t"] = RoundTime(clockTime_.load(std::memory_order_relaxed));
    line["frame"] = clockFrame_.load(std::memory_order_relaxed);
    line["service"] = std::string(service);
    // Copied last, so a field named "t", "frame" or "service" replaces the value set above.
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    std::string text = EventLine(line);

    // Filled only by the write that sets failed_, so the error is reported once.
    std::string failure;
    {
        std::lock_guard lock(mutex_);
        if (file_ && !failed_) {
            text += '\n';
            // Cleared so that an older error is not named as the cause.
            errno = 0;
            if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() ||
                std::fflush(file_) != 0) {
                // A log with a hole in it would read as a run in which nothing happened there:
                // the file ends at the first line it could not take.
                failed_ = true;
                failure = errno ? std::strerror(errno) : "write failed";
            }
            // The newline belongs to the file only; lines kept in memory have none.
            text.pop_back();
        }
        if (inMemory_) lines_.push_back(text);
        for (auto& [id, listener] : listeners_) listener(line);
    }
    // Outside the lock: the log line comes back here as an event.
    if (!failure.empty())
        Log::Error("events: cannot write " + path_ + ": " + failure +
                   "; the events after it are lost");
}

std::vector<std::string> EventsLog::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

int EventsLog::AddListener(std::function<void(const Json&)> listener) {
    std::lock_guard lock(mutex_);
    // Ids count up and are not reused, so an old id cannot remove a later listener.
    const int id = nextListener_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void EventsLog::RemoveListener(int id) {
    // Waits for a Write in progress, so the listener is not running once this returns. Calling it
    // from a listener would lock mutex_ twice.
    std::lock_guard lock(mutex_);
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

}  // namespace hl
