/*
 * Writes the second analytics service's calls to the events log as "ad_revenue" entries. All are
 * written directly except the dependency check, which logs and answers from a worker job.
 */
#include "platform/services/LocalRevenueAnalytics.h"

#include "platform/services/EventsLog.h"
#include "platform/services/Worker.h"

namespace hl {

void LocalRevenueAnalytics::CheckDependencies(std::function<void(DependencyStatus)> done) {
    // Read at the call, so a later SetDependencyStatus affects only later checks. The job holds
    // the log's pointer and not `this`, so the log must outlive it.
    const DependencyStatus status = status_;
    worker_.Post([log = &log_, status, done = std::move(done)] {
        log->Write("ad_revenue",
                   Json{{"kind", "dependencies"}, {"status", DependencyStatusName(status)}});
        if (done) done(status);
    });
}

void LocalRevenueAnalytics::SetCollectionEnabled(bool enabled) {
    log_.Write("ad_revenue", Json{{"kind", "collection"}, {"enabled", enabled}});
}

void LocalRevenueAnalytics::Start() {
    log_.Write("ad_revenue", Json{{"kind", "started"}});
}

void LocalRevenueAnalytics::LogEvent(
    const std::string& name, const std::vector<std::pair<std::string, EventParam>>& params) {
    Json p = Json::object();
    for (const auto& [key, value] : params) {
        // Text stays text; anything else is read as a double, so numbers are logged as JSON
        // numbers.
        if (const auto* text = std::get_if<std::string>(&value))
            p[key] = *text;
        else
            p[key] = std::get<double>(value);
    }
    log_.Write("ad_revenue", Json{{"name", name}, {"params", std::move(p)}});
}

}  // namespace hl
