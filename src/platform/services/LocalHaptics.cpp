/*
 * Logs the pattern's name as one "haptics" entry instead of vibrating.
 */
#include "platform/services/LocalHaptics.h"

#include "platform/services/EventsLog.h"

namespace hl {

void LocalHaptics::Play(HapticPattern pattern) {
    log_.Write("haptics", Json{{"pattern", HapticPatternName(pattern)}});
}

}  // namespace hl
