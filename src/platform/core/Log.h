#pragma once
// The game's own log lines: printed on stderr ("error: ...") and handed to the installed sink,
// which the services layer points at the events log ({"service": "log", "level": "error",
// "message": "..."}). Any thread may log. Never log secrets.
#include <string_view>

namespace hl {

class Log {
  public:
    // Called after the line is printed, from the logging thread; null: stderr only.
    using Sink = void (*)(std::string_view level, std::string_view message);

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    // A warning that a long run would otherwise repeat (a bad value read again at every level):
    // printed the first time this process sees the message, dropped after. False when dropped.
    static bool WarningOnce(std::string_view message);

    static void SetSink(Sink sink);
};

}  // namespace hl
