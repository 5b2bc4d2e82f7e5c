/*
 * Prints each message to stderr under a lock, then hands it to the sink if one is set. WarningOnce
 * first checks the message against those already seen.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace hl {

namespace {

std::atomic<Log::Sink> sink{nullptr};

void Write(const char* level, std::string_view message) {
    {
        static std::mutex stderrMutex;  // whole lines, also from the worker thread
        std::lock_guard lock(stderrMutex);
        // The length is passed because a string_view need not end in a null.
        std::fprintf(stderr, "%s: %.*s\n", level, static_cast<int>(message.size()), message.data());
    }
    // Called after the lock is released, so a sink that logs does not deadlock on it.
    if (Log::Sink s = sink.load()) s(level, message);
}

}  // namespace

void Log::Info(std::string_view message) {
    Write("info", message);
}
void Log::Warning(std::string_view message) {
    Write("warning", message);
}
void Log::Error(std::string_view message) {
    Write("error", message);
}

bool Log::WarningOnce(std::string_view message) {
    {
        static std::mutex onceMutex;
        static std::set<std::string, std::less<>> said;
        std::lock_guard lock(onceMutex);
        // Each distinct text is kept until the process ends, so messages with changing numbers
        // count as new.
        if (!said.emplace(message).second) return false;
    }
    Write("warning", message);
    return true;
}

void Log::SetSink(Sink s) {
    sink = s;
}

}  // namespace hl
