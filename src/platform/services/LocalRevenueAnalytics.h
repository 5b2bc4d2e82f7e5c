#pragma once
// The second analytics service written to the events log (service "ad_revenue"):
//   {"name": "ad_impression", "params": {"ad_platform": "...", "value": 0.0, ...}}
//   {"kind": "dependencies", "status": "Available"}, {"kind": "collection", "enabled": true},
//   {"kind": "started"}
// The dependency check reports `status` (Available unless set otherwise) on the worker thread.
#include <atomic>

#include "platform/services/Analytics.h"

namespace hl {

class EventsLog;
class Worker;

class LocalRevenueAnalytics final : public RevenueAnalyticsService {
  public:
    LocalRevenueAnalytics(EventsLog& log, Worker& worker) : log_(log), worker_(worker) {}

    // What the next checks report.
    void SetDependencyStatus(DependencyStatus status) { status_ = status; }

    void CheckDependencies(std::function<void(DependencyStatus)> done) override;
    void SetCollectionEnabled(bool enabled) override;
    void Start() override;
    void LogEvent(const std::string& name,
                  const std::vector<std::pair<std::string, EventParam>>& params) override;

  private:
    EventsLog& log_;
    Worker& worker_;
    std::atomic<DependencyStatus> status_{DependencyStatus::Available};
};

}  // namespace hl
