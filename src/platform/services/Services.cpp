/*
 * Keeps one process-wide pointer for each service and answers the accessors from them. The
 * service, remote configuration and config pointers start at do-nothing or empty objects and never
 * become null, so accessors dereference them without a check; only the events log pointer may be
 * null. Install replaces the pointers one after another, then connects the log sink to the events
 * log. The name functions at the end turn enum values into fixed text.
 */
#include "platform/services/Services.h"

#include <atomic>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/EventsLog.h"

namespace hl {

namespace {

// Setters drop the function they are given, so no ad callback ever runs. A caller that shows an ad
// and waits for its callback would wait forever; it has to ask IsRewardedAvailable or
// IsInterstitialReady first.
class NullAds final : public AdService {
  public:
    void Initialize(const AdUnits&) override {}
    bool IsStarted() const override { return false; }
    bool IsRewardedAvailable() const override { return false; }
    void ShowRewarded() override {}
    bool IsInterstitialReady() const override { return false; }
    void ShowInterstitial() override {}
    void LoadBanner() override {}
    void ShowBanner() override {}
    void DestroyBanner() override {}
    // Nothing is remembered for later: a callback set while this object is in place is not passed
    // on to a service installed afterwards.
    void SetStartedCallback(std::function<void(const std::string&)>) override {}
    void SetRewardedResultCallback(std::function<void(RewardedResult)>) override {}
    void SetInterstitialClosedCallback(std::function<void()>) override {}
    void SetImpressionCallback(
        std::function<void(const std::string&, const AdImpression&)>) override {}
};

class NullAnalytics final : public AnalyticsService {
  public:
    void LevelEvent(LevelEventKind, int) override {}
    void CustomEvent(const std::string&, int,
                     const std::vector<std::pair<std::string, int>>&) override {}
    void Transaction(const std::string&, int, int, int, const std::string&) override {}
};

class NullRevenueAnalytics final : public RevenueAnalyticsService {
  public:
    // Never completes: with no service there is nothing to check.
    void CheckDependencies(std::function<void(DependencyStatus)>) override {}
    void SetCollectionEnabled(bool) override {}
    void Start() override {}
    void LogEvent(const std::string&,
                  const std::vector<std::pair<std::string, EventParam>>&) override {}
};

class NullAttribution final : public AttributionService {
  public:
    void TrackEvent(const std::string&) override {}
};

class NullHaptics final : public HapticsService {
  public:
    void Play(HapticPattern) override {}
};

// These objects hold no state of their own, so every caller on any thread can share the same ones.
NullAds nullAds;
NullAnalytics nullAnalytics;
NullRevenueAnalytics nullRevenueAnalytics;
NullAttribution nullAttribution;
NullHaptics nullHaptics;
const RemoteConfig emptyRemoteConfig;
const ServiceConfig emptyConfig;

// Atomic because the worker thread reads them too.
std::atomic<AdService*> ads{&nullAds};
std::atomic<AnalyticsService*> analytics{&nullAnalytics};
std::atomic<RevenueAnalyticsService*> revenueAnalytics{&nullRevenueAnalytics};
std::atomic<AttributionService*> attribution{&nullAttribution};
std::atomic<HapticsService*> haptics{&nullHaptics};
std::atomic<const RemoteConfig*> remoteConfig{&emptyRemoteConfig};
std::atomic<const ServiceConfig*> config{&emptyConfig};
// Null means no log is installed, so readers must test it before use.
std::atomic<EventsLog*> events{nullptr};

// Log lines also go to the events log while one is installed.
void LogToEvents(std::string_view level, std::string_view message) {
    // One load serves both the test and the write, so a pointer cleared in between cannot turn
    // into a null call. It does not keep the log alive.
    if (EventsLog* log = hl::events.load())
        log->Write("log", Json{{"level", std::string(level)}, {"message", std::string(message)}});
}

}  // namespace

// The reference names whatever is installed at the moment of the call. One kept across a later
// Install still points to the earlier service, so fetch it again instead of storing it.
AdService& Services::ads() {
    return *hl::ads.load();
}
AnalyticsService& Services::analytics() {
    return *hl::analytics.load();
}
RevenueAnalyticsService& Services::revenueAnalytics() {
    return *hl::revenueAnalytics.load();
}
AttributionService& Services::attribution() {
    return *hl::attribution.load();
}
HapticsService& Services::haptics() {
    return *hl::haptics.load();
}
const RemoteConfig& Services::remoteConfig() {
    return *hl::remoteConfig.load();
}
const ServiceConfig& Services::config() {
    return *hl::config.load();
}
EventsLog* Services::events() {
    return hl::events.load();
}

// Each store is atomic but the group is not: a thread reading midway could see the new ads with
// the old analytics. Replacing null here is what lets the accessors skip their checks. A set
// holding only ads, for example, resets analytics, haptics and the rest to their null objects.
void Services::Install(const Set& s) {
    hl::ads = s.ads ? s.ads : &nullAds;
    hl::analytics = s.analytics ? s.analytics : &nullAnalytics;
    hl::revenueAnalytics = s.revenueAnalytics ? s.revenueAnalytics : &nullRevenueAnalytics;
    hl::attribution = s.attribution ? s.attribution : &nullAttribution;
    hl::haptics = s.haptics ? s.haptics : &nullHaptics;
    hl::remoteConfig = s.remoteConfig ? s.remoteConfig : &emptyRemoteConfig;
    hl::config = s.config ? s.config : &emptyConfig;
    hl::events = s.events;
    // Set after the events pointer, so the first line through the sink already finds its log. On
    // uninstall the pointer is null before the sink goes, and a line logged in between is simply
    // not written to the events log.
    Log::SetSink(s.events ? &LogToEvents : nullptr);
}

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    // Reached only by a value outside the cases above, such as one cast from an integer, so
    // callers always get a printable string.
    return "?";
}

const char* RewardedResultName(RewardedResult result) {
    switch (result) {
        case RewardedResult::Finished:
            return "finished";
        case RewardedResult::Skipped:
            return "skipped";
        case RewardedResult::Failed:
            return "failed";
    }
    return "?";
}

const char* LevelEventKindName(LevelEventKind kind) {
    switch (kind) {
        case LevelEventKind::Started:
            return "started";
        case LevelEventKind::Completed:
            return "completed";
        case LevelEventKind::Failed:
            return "failed";
    }
    return "?";
}

// Spelled like the enumerators, capitals included, unlike the lower-case names of the other
// functions here.
const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "?";
}

// LocalHaptics writes this text as the "pattern" field of its log entries, so changing a word
// changes the log.
const char* HapticPatternName(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Light:
            return "light";
        case HapticPattern::Medium:
            return "medium";
        case HapticPattern::Heavy:
            return "heavy";
        case HapticPattern::Rigid:
            return "rigid";
        case HapticPattern::Soft:
            return "soft";
        case HapticPattern::Failure:
            return "failure";
        case HapticPattern::Success:
            return "success";
    }
    return "?";
}

}  // namespace hl
