/*
 * Checks and carries out the scenario steps that reach the services. The problem functions return
 * "" for a usable value, and RunAdsStep relies on that check. An EventWatch passes the log's new
 * lines through EventMatches and keeps the first hit for seen().
 */
#include "ServiceSteps.h"

#include <algorithm>
#include <cmath>

#include "platform/services/EventsLog.h"
#include "platform/services/LocalAds.h"
#include "platform/services/ServiceHost.h"
#include "platform/services/Services.h"

namespace hl {

std::string AdsOutcomeProblem(const Json& outcome) {
    AdOutcome parsed;
    if (outcome.is_string() && ParseAdOutcome(outcome.get<std::string>(), parsed)) return "";
    return "expected \"finish\", \"skip\", \"fail\" or \"none\", got " + DescribeJson(outcome);
}

bool RunAdsStep(const Json& step, std::string& error) {
    ServiceHost* host = ServiceHost::Current();
    if (!host) {
        error = "no ad service is running";
        return false;
    }
    AdOutcome outcome = AdOutcome::Finish;
    ParseAdOutcome(step["outcome"].get<std::string>(), outcome);
    host->ads().SetOutcome(outcome);
    return true;
}

std::string EventPatternProblem(const Json& event) {
    if (event.is_object() && !event.empty()) return "";
    return "expected an object of the keys an events-log line must have, got " +
           DescribeJson(event);
}

// Recurses into nested objects, ignoring extra keys in the line; arrays compare exactly, numbers
// inside them included.
bool EventMatches(const Json& pattern, const Json& line) {
    if (pattern.is_object()) {
        if (!line.is_object()) return false;
        for (auto it = pattern.begin(); it != pattern.end(); ++it) {
            auto found = line.find(it.key());
            if (found == line.end() || !EventMatches(*it, *found)) return false;
        }
        return true;
    }
    if (pattern.is_number() && line.is_number()) {
        // Whole numbers stay exact: as doubles, neighbours above 2^53 could compare equal.
        if (pattern.is_number_integer() && line.is_number_integer()) return pattern == line;
        const double a = pattern.get<double>(), b = line.get<double>();
        // 200 matches 200.001, as 0.001 is under 1e-5 * 200.001.
        return std::fabs(a - b) <= 1e-5 * std::max({1.0, std::fabs(a), std::fabs(b)});
    }
    return pattern == line;
}

EventWatch::EventWatch(const Json& event) : event_(event) {
    if (EventsLog* log = Services::events())
        listener_ = log->AddListener([this](const Json& line) {
            if (!seen_ && EventMatches(event_, line)) seen_ = true;
        });
}

EventWatch::~EventWatch() {
    // The listener holds `this`, so it must go before the watch does; the log is looked up afresh
    // in case it has gone.
    if (EventsLog* log = Services::events(); log && listener_) log->RemoveListener(listener_);
}

}  // namespace hl
