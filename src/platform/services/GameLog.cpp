/*
 * Sends log messages to two places: stderr, and the events log when one is installed. The three
 * level methods only pass a level name to Write, while WarningOnce first checks a set of texts
 * already said. Logging works before services start or after they are gone, with stderr alone.
 */
#include "platform/services/GameLog.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "platform/services/EventsLog.h"
#include "platform/services/Services.h"

namespace hl {

namespace {

void Write(const char* level, std::string_view message) {
    {
        static std::mutex stderrMutex;  // whole lines, also from the worker thread
        std::lock_guard lock(stderrMutex);
        std::fprintf(stderr, "%s: %.*s\n", level, static_cast<int>(message.size()), message.data());
    }
    // Outside the block above, so the stderr lock is not held while the events log is written.
    if (EventsLog* log = Services::events())
        log->Write("log", Json{{"level", level}, {"message", std::string(message)}});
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
        // Only identical texts count as repeats: "a 1" and "a 2" both get through.
        if (!said.emplace(message).second) return false;
    }
    Write("warning", message);
    return true;
}

}  // namespace hl
