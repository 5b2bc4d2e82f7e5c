// The web edition's haptics: logged as on the desktop, and felt through the Vibration API where
// the browser has one (phones' browsers mostly; never under node).
#include "platform/services/LocalHaptics.h"

#include <emscripten.h>

#include "platform/services/EventsLog.h"

namespace hl {

namespace {

// [ms] on, off, on, ... for navigator.vibrate.
const char* Pattern(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Light:
        case HapticPattern::Soft:
            return "[10]";
        case HapticPattern::Medium:
            return "[20]";
        case HapticPattern::Heavy:
        case HapticPattern::Rigid:
            return "[40]";
        case HapticPattern::Failure:
            return "[40,60,40]";
        case HapticPattern::Success:
            return "[15,50,15]";
    }
    return "[10]";
}

}  // namespace

void LocalHaptics::Play(HapticPattern pattern) {
    log_.Write("haptics", Json{{"pattern", HapticPatternName(pattern)}});
    EM_ASM(
        {
            if (typeof navigator != 'undefined' && navigator.vibrate)
                navigator.vibrate(JSON.parse(UTF8ToString($0)));
        },
        Pattern(pattern));
}

}  // namespace hl
