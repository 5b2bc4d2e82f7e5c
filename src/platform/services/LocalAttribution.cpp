/*
 * Logs a tracked token as one "attribution" entry and sends nothing.
 */
#include "platform/services/LocalAttribution.h"

#include "platform/services/EventsLog.h"

namespace hl {

void LocalAttribution::TrackEvent(const std::string& token) {
    log_.Write("attribution", Json{{"token", token}});
}

}  // namespace hl
