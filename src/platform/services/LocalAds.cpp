/*
 * Plays pretend ads as frame countdowns and logs their steps. ShowRewarded and ShowInterstitial
 * fill playing_, Tick counts it down, and Tick, Close or Skip end the ad through Finish, which
 * logs the result and calls the game back. Initialize takes effect at the next Tick, and until
 * then no ad can play or load. Impressions leave by another path: a worker job calls the callback
 * held in a sink that it shares with this object.
 */
#include "platform/services/LocalAds.h"

#include "platform/core/Time.h"
#include "platform/services/EventsLog.h"
#include "platform/services/Worker.h"

namespace hl {

// Compares against AdOutcomeName, so parsing and printing share one spelling. The match is exact
// ("Skip" is refused), and `out` keeps its value on failure.
bool ParseAdOutcome(std::string_view text, AdOutcome& out) {
    for (AdOutcome o : {AdOutcome::Finish, AdOutcome::Skip, AdOutcome::Fail, AdOutcome::None})
        if (text == AdOutcomeName(o)) {
            out = o;
            return true;
        }
    return false;
}

const char* AdOutcomeName(AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::Finish:
            return "finish";
        case AdOutcome::Skip:
            return "skip";
        case AdOutcome::Fail:
            return "fail";
        case AdOutcome::None:
            return "none";
    }
    return "?";
}

LocalAds::LocalAds(EventsLog& log, Worker& worker, bool interactive, std::string adPlatform)
    : log_(log), worker_(worker), interactive_(interactive), adPlatform_(std::move(adPlatform)) {}

LocalAds::~LocalAds() {
    // Waits on the sink's mutex for a callback that is already running; jobs that run later find
    // no callback and do nothing.
    SetImpressionCallback(nullptr);
}

void LocalAds::Event(AdFormat format, const char* name) {
    log_.Write("ads", Json{{"kind", AdFormatName(format)}, {"name", name}});
}

void LocalAds::Initialize(const AdUnits& units) {
    units_ = units;
    // Only marks the start as pending, so the started callback never runs inside Initialize. Two
    // calls before one Tick give one started event.
    ++startPending_;
    log_.Write("ads", Json{{"kind", "sdk"},
                           {"name", "initialized"},
                           {"banner", units.banner},
                           {"interstitial", units.interstitial},
                           {"rewarded", units.rewarded}});
}

bool LocalAds::IsRewardedAvailable() const {
    // playing_ is shared by both formats, so a running interstitial also makes rewarded videos
    // unavailable.
    return started_ && outcome_ != AdOutcome::None && !playing_;
}

bool LocalAds::IsInterstitialReady() const {
    return started_ && outcome_ != AdOutcome::None && !playing_;
}

void LocalAds::ShowRewarded() {
    Event(AdFormat::Rewarded, "requested");
    if (!IsRewardedAvailable()) return;
    const bool failing = outcome_ == AdOutcome::Fail;
    const int frames = interactive_ ? kWindowRewardedFrames : kHeadlessRewardedFrames;
    // Failure is decided here, so a later SetOutcome cannot change it for this ad. A failing ad
    // takes the short count even in a window: 30 frames instead of 300.
    playing_ = Playing{AdFormat::Rewarded, failing ? kHeadlessRewardedFrames : frames, failing};
    if (!failing) {
        Event(AdFormat::Rewarded, "shown");
        Impression(AdFormat::Rewarded);
    }
}

void LocalAds::ShowInterstitial() {
    Event(AdFormat::Interstitial, "requested");
    if (!IsInterstitialReady()) return;
    const bool failing = outcome_ == AdOutcome::Fail;
    const int frames = interactive_ ? kWindowInterstitialFrames : kHeadlessInterstitialFrames;
    // Works as in ShowRewarded, with 180 frames in a window and 15 when headless or failing.
    playing_ =
        Playing{AdFormat::Interstitial, failing ? kHeadlessInterstitialFrames : frames, failing};
    if (!failing) {
        Event(AdFormat::Interstitial, "shown");
        Impression(AdFormat::Interstitial);
    }
}

void LocalAds::LoadBanner() {
    // Only None stops a banner from loading; under Fail it still loads and shows.
    if (!started_ || outcome_ == AdOutcome::None) {
        Event(AdFormat::Banner, "failed");
        return;
    }
    bannerLoaded_ = true;
    Event(AdFormat::Banner, "loaded");
}

void LocalAds::ShowBanner() {
    if (!bannerLoaded_) {
        Event(AdFormat::Banner, "failed");
        return;
    }
    // Showing a visible banner again must not count a second impression.
    if (bannerShown_) return;
    bannerShown_ = true;
    Event(AdFormat::Banner, "shown");
    Impression(AdFormat::Banner);
}

void LocalAds::DestroyBanner() {
    if (!bannerLoaded_) return;
    // Clears both flags, so a destroyed banner has to be loaded again before it can be shown.
    bannerLoaded_ = bannerShown_ = false;
    Event(AdFormat::Banner, "destroyed");
}

void LocalAds::Impression(AdFormat format) {
    AdImpression imp;
    imp.networkName = "LocalNetwork";
    imp.currency = "USD";
    // Dereferenced after the switch, so a format added to the enum needs a case that sets it.
    const std::vector<std::string>* units = nullptr;
    switch (format) {
        case AdFormat::Rewarded:
            imp.adUnitName = "Rewarded";
            imp.format = "REWARDED";
            imp.revenue = 0.012;
            imp.precision = "estimated";
            units = &units_.rewarded;
            break;
        case AdFormat::Interstitial:
            imp.adUnitName = "Interstitial";
            imp.format = "INTER";
            imp.revenue = 0.006;
            imp.precision = "estimated";
            units = &units_.interstitial;
            break;
        case AdFormat::Banner:
            // Banners report no revenue here, as networks often do not.
            imp.adUnitName = "Banner";
            imp.format = "BANNER";
            imp.precision = "undefined";
            units = &units_.banner;
            break;
    }
    // The first id of the format's list is reported, or an empty text when Initialize gave none.
    std::string unit = units->empty() ? std::string() : units->front();
    // Captures the sink and not `this`, because the job may outlive the service. The callback is
    // looked up when the job runs, under the mutex, so it must not call SetImpressionCallback
    // itself.
    worker_.Post([sink = impressions_, unit = std::move(unit), imp = std::move(imp)] {
        std::lock_guard lock(sink->mutex);
        if (sink->callback) sink->callback(unit, imp);
    });
}

void LocalAds::Tick() {
    if (startPending_ > 0) {
        // State is settled before the callback: it may show an ad at once, and an Initialize made
        // from it stays pending for the next Tick.
        startPending_ = 0;
        started_ = true;
        log_.Write("ads", Json{{"kind", "sdk"}, {"name", "started"}});
        if (onStarted_) onStarted_(adPlatform_.empty() ? "local" : adPlatform_);
    }
    // A paused game (no game time) holds the countdown where it is.
    if (!playing_ || playing_->framesLeft == 0 || Time::timeScale == 0) return;
    // A headless rewarded video starts at 30 and ends on the 30th unpaused Tick. In a window the
    // count stops at 0, and the check above keeps it there until Close.
    if (--playing_->framesLeft > 0) return;
    if (playing_->failing) {
        Finish(RewardedResult::Failed);
    } else if (!interactive_) {
        // Unlike failure, skipping is read at the end, so SetOutcome during the countdown still
        // counts. Interstitials ignore this result.
        Finish(outcome_ == AdOutcome::Skip ? RewardedResult::Skipped : RewardedResult::Finished);
    }
    // Interactive: the countdown is over, the overlay waits for Close.
}

void LocalAds::Finish(std::optional<RewardedResult> result) {
    // Copied and cleared before any callback, so the callback sees no ad playing and may show the
    // next one. Callers must make sure that playing_ is set.
    const Playing ended = *playing_;
    playing_.reset();
    if (ended.format == AdFormat::Rewarded) {
        const RewardedResult r = result.value_or(RewardedResult::Finished);
        Event(AdFormat::Rewarded, RewardedResultName(r));
        if (!ended.failing) Event(AdFormat::Rewarded, "closed");
        if (onRewarded_) onRewarded_(r);
    } else if (ended.failing) {
        // A failed interstitial is only logged; the closed callback is not called.
        Event(AdFormat::Interstitial, "failed");
    } else {
        Event(AdFormat::Interstitial, "closed");
        if (onInterstitialClosed_) onInterstitialClosed_();
    }
}

std::optional<LocalAds::Showing> LocalAds::showing() const {
    // A failing ad was never shown, so the overlay gets nothing to draw while its countdown runs.
    if (!playing_ || playing_->failing) return std::nullopt;
    return Showing{playing_->format, playing_->framesLeft,
                   playing_->format == AdFormat::Rewarded && playing_->framesLeft > 0};
}

// Has no effect until the countdown reaches 0, so the overlay cannot end an ad early this way.
void LocalAds::Close() {
    if (playing_ && !playing_->failing && playing_->framesLeft == 0)
        Finish(RewardedResult::Finished);
}

// The counterpart of Close: works only while a rewarded countdown still runs, and never on
// interstitials.
void LocalAds::Skip() {
    if (playing_ && !playing_->failing && playing_->format == AdFormat::Rewarded &&
        playing_->framesLeft > 0)
        Finish(RewardedResult::Skipped);
}

void LocalAds::SetStartedCallback(std::function<void(const std::string&)> callback) {
    onStarted_ = std::move(callback);
}

void LocalAds::SetRewardedResultCallback(std::function<void(RewardedResult)> callback) {
    onRewarded_ = std::move(callback);
}

void LocalAds::SetInterstitialClosedCallback(std::function<void()> callback) {
    onInterstitialClosed_ = std::move(callback);
}

void LocalAds::SetImpressionCallback(
    std::function<void(const std::string&, const AdImpression&)> callback) {
    std::lock_guard lock(impressions_->mutex);
    impressions_->callback = std::move(callback);
}

}  // namespace hl
