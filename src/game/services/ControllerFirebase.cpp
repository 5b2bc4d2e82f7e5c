/*
 * Turns ad impressions into analytics events. Awake starts an asynchronous dependency check, whose
 * callback either starts the analytics service or logs the failure, and then hands the ad service
 * the static OnImpressionTrackedEvent. Since that handler is static and the check's callback
 * captures nothing, neither depends on this object staying alive.
 */
#include "game/services/ControllerFirebase.h"

#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/Services.h"

namespace hl {

void ControllerFirebase::Awake() {
    // Both callbacks run on the services' worker thread: they only talk to the services.
    Services::revenueAnalytics().CheckDependencies([](DependencyStatus status) {
        RevenueAnalyticsService& analytics = Services::revenueAnalytics();
        // Collection is switched on before the status is looked at, so it is set even when the
        // dependencies fail and Start is skipped.
        analytics.SetCollectionEnabled(true);
        if (status == DependencyStatus::Available)
            analytics.Start();
        else
            Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                       DependencyStatusName(status));
    });
    Services::ads().SetImpressionCallback(&ControllerFirebase::OnImpressionTrackedEvent);
}

void ControllerFirebase::OnImpressionTrackedEvent(const std::string&, const AdImpression& data) {
    const double value = data.revenue.value_or(0.0);
    const std::vector<std::pair<std::string, EventParam>> params = {
        {"ad_platform", Services::config().adPlatform},
        {"ad_source", data.networkName},
        {"ad_unit_name", data.adUnitName},
        {"ad_format", data.format},
        {"value", value},
        {"currency", data.currency},
        {"precision", data.precision},
    };
    RevenueAnalyticsService& analytics = Services::revenueAnalytics();
    analytics.LogEvent("ad_impression", params);
    analytics.LogEvent("custom_ad_impression", params);
}

}  // namespace hl
