#pragma once
// The analytics services. Every method may be called from any thread.
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace hl {

enum class LevelEventKind { Started, Completed, Failed };
const char* LevelEventKindName(LevelEventKind kind);  // "started", "completed", "failed"

// Level progress, custom events and gold transactions.
class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    // `level` is the 1-based level number.
    virtual void LevelEvent(LevelEventKind kind, int level) = 0;
    // `params` may be empty: the event then has none.
    virtual void CustomEvent(const std::string& name, int level,
                             const std::vector<std::pair<std::string, int>>& params = {}) = 0;
    // `amount` is signed (a price paid is negative); `finalAmount` is the balance after it.
    virtual void Transaction(const std::string& type, int level, int amount, int finalAmount,
                             const std::string& source) = 0;
};

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailableOther
};
// "Available", "UnavailableDisabled", "UnavailableMissing", "UnavailableOther".
const char* DependencyStatusName(DependencyStatus status);

using EventParam = std::variant<std::string, double>;

// The second analytics service: ad revenue events with text or real parameters.
class RevenueAnalyticsService {
  public:
    virtual ~RevenueAnalyticsService() = default;
    // Checks (and where it can, fixes) what the service depends on. `done` is called once, on
    // the services' worker thread: it must touch no game state.
    virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    // Starts the service (after a check that reported Available).
    virtual void Start() = 0;
    // Parameters keep their order.
    virtual void LogEvent(const std::string& name,
                          const std::vector<std::pair<std::string, EventParam>>& params) = 0;
};

}  // namespace hl
