#pragma once
// The ad service: rewarded videos, interstitials and a banner strip, with impression data.
// Started, rewarded-result and interstitial-closed callbacks arrive on the frame loop (at the
// start of a frame). Impression callbacks arrive on the services' worker thread: they must touch
// no game state (they may call the other services, which are thread-safe); the game queues
// anything else for its own frame.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hl {

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class RewardedResult { Finished, Skipped, Failed };

// "banner", "interstitial", "rewarded"; "finished", "skipped", "failed".
const char* AdFormatName(AdFormat format);
const char* RewardedResultName(RewardedResult result);

struct AdUnits {
    std::vector<std::string> banner;
    std::vector<std::string> interstitial;
    std::vector<std::string> rewarded;
};

// What the network reports about one ad shown.
struct AdImpression {
    std::string networkName;
    std::string adUnitName;
    std::string format;             // the network's own name of the format ("REWARDED")
    std::optional<double> revenue;  // publisher revenue, in `currency`; none when unknown
    std::string currency;
    std::string precision;  // how exact the revenue is ("estimated", "exact", ...)
};

class AdService {
  public:
    virtual ~AdService() = default;

    // Starts the service with the ad units to serve; the started callback follows on a later
    // frame (again after every call).
    virtual void Initialize(const AdUnits& units) = 0;
    virtual bool IsStarted() const = 0;

    virtual bool IsRewardedAvailable() const = 0;
    // The result comes later through the rewarded-result callback. Shown when nothing is
    // available, the request is logged and nothing follows.
    virtual void ShowRewarded() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;
    virtual void LoadBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void DestroyBanner() = 0;

    // Each setter replaces the previous callback (null clears it). A callback may outlive the
    // component that set it: capture ObjectRefs, not raw pointers.
    virtual void SetStartedCallback(std::function<void(const std::string& info)> callback) = 0;
    virtual void SetRewardedResultCallback(std::function<void(RewardedResult)> callback) = 0;
    virtual void SetInterstitialClosedCallback(std::function<void()> callback) = 0;
    // Worker thread (see above). Once the setter returns, the old callback is not running and
    // will not run again; a callback must not call this setter itself.
    virtual void SetImpressionCallback(
        std::function<void(const std::string& adUnitId, const AdImpression&)> callback) = 0;
};

}  // namespace hl
