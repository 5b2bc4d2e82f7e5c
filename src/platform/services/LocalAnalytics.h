#pragma once
// Analytics written to the events log (service "analytics"):
//   {"kind": "level", "name": "started", "level": 1}
//   {"kind": "custom", "name": "Boss_Upgrade", "level": 3, "params": {"Boss_Upgrade": 4}}
//   {"kind": "transaction", "type": "money", "level": 3, "amount": -50, "final": 70,
//    "source": "upgrade1_price"}
#include "platform/services/Analytics.h"

namespace hl {

class EventsLog;

class LocalAnalytics final : public AnalyticsService {
  public:
    explicit LocalAnalytics(EventsLog& log) : log_(log) {}

    void LevelEvent(LevelEventKind kind, int level) override;
    void CustomEvent(const std::string& name, int level,
                     const std::vector<std::pair<std::string, int>>& params) override;
    void Transaction(const std::string& type, int level, int amount, int finalAmount,
                     const std::string& source) override;

  private:
    EventsLog& log_;
};

}  // namespace hl
