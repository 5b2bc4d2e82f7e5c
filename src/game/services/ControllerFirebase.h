#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/services/Ads.h"

namespace hl {

// Reports ad impressions with their revenue to the revenue analytics service. Its object stays
// hidden until the ad service has started; showing it runs the dependency check and subscribes
// to impressions. Both callbacks run on the services' worker thread and touch no game state.
class ControllerFirebase final : public Component {
  public:
    void Awake() override;

    // Logs "ad_impression" and "custom_ad_impression" with the same seven parameters, "value"
    // 0 when the network reports no revenue. `adUnitId` is not reported. Any thread.
    static void OnImpressionTrackedEvent(const std::string& adUnitId, const AdImpression& data);
};

}  // namespace hl
