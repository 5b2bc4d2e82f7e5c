#pragma once
// Haptics written to the events log: {"service": "haptics", "pattern": "light"}.
#include "platform/services/Haptics.h"

namespace hl {

class EventsLog;

class LocalHaptics final : public HapticsService {
  public:
    explicit LocalHaptics(EventsLog& log) : log_(log) {}
    void Play(HapticPattern pattern) override;

  private:
    EventsLog& log_;
};

}  // namespace hl
