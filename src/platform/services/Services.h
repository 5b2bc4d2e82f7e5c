#pragma once
// Where the game reaches the outside services. The host installs the real ones at start-up (see
// ServiceHost.h); with nothing installed each accessor answers with a null service that does
// nothing (no ads available, events dropped, no remote keys), so game components can be tested
// without any setup. Installed services are not owned here.
#include "platform/services/Ads.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"
#include "platform/services/Haptics.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ServiceConfig.h"

namespace hl {

class EventsLog;

class Services {
  public:
    static AdService& ads();
    static AnalyticsService& analytics();
    static RevenueAnalyticsService& revenueAnalytics();
    static AttributionService& attribution();
    static HapticsService& haptics();
    static const RemoteConfig& remoteConfig();
    static const ServiceConfig& config();
    // The events log, or null (engine code only).
    static EventsLog* events();

    // Any member left null gets the null service.
    struct Set {
        AdService* ads = nullptr;
        AnalyticsService* analytics = nullptr;
        RevenueAnalyticsService* revenueAnalytics = nullptr;
        AttributionService* attribution = nullptr;
        HapticsService* haptics = nullptr;
        const RemoteConfig* remoteConfig = nullptr;
        const ServiceConfig* config = nullptr;
        EventsLog* events = nullptr;
    };
    // Install before the frame loop and worker jobs start, uninstall after they stop.
    static void Install(const Set& services);
    static void Uninstall() { Install(Set{}); }
};

}  // namespace hl
