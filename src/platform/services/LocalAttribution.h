#pragma once
// Attribution written to the events log: {"service": "attribution", "token": "a1b2c3"}.
#include "platform/services/Attribution.h"

namespace hl {

class EventsLog;

class LocalAttribution final : public AttributionService {
  public:
    explicit LocalAttribution(EventsLog& log) : log_(log) {}
    void TrackEvent(const std::string& token) override;

  private:
    EventsLog& log_;
};

}  // namespace hl
