#pragma once
// The ad service on a desktop. Nothing is fetched: an ad "plays" for a number of frames (frames,
// not wall-clock time, so headless runs stay repeatable), then ends with the outcome the host
// chose (`--ads finish|skip|fail|none`, changeable at run time):
//   finish  rewarded videos finish, interstitials close
//   skip    rewarded videos are skipped, interstitials close
//   fail    rewarded videos and interstitials fail to play (no impression)
//   none    nothing is available or ready, banners fail to load
// The countdown holds while the game is paused (Time::timeScale 0). In a window (interactive)
// the countdown runs and then waits for the player: Close() ends a rewarded video as finished
// and an interstitial as closed; Skip() ends a rewarded video early as skipped. The window
// draws the overlay from showing().
// Every step is logged (service "ads"): {"kind": "rewarded", "name": "shown"}, with names
// requested, shown, finished, skipped, failed, closed, loaded, destroyed; and
// {"kind": "sdk", "name": "initialized" | "started"}.
// Tick() runs on the loop's thread at the start of each frame and delivers the frame-loop
// callbacks; impressions go to the worker thread.
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/services/Ads.h"

namespace hl {

class EventsLog;
class Worker;

enum class AdOutcome { Finish, Skip, Fail, None };
bool ParseAdOutcome(std::string_view text, AdOutcome& out);  // "finish", "skip", "fail", "none"
const char* AdOutcomeName(AdOutcome outcome);

class LocalAds final : public AdService {
  public:
    // How long ads play, in frames [Limit: >= 1].
    static constexpr int kHeadlessRewardedFrames = 30;
    static constexpr int kHeadlessInterstitialFrames = 15;
    static constexpr int kWindowRewardedFrames = 5 * 60;
    static constexpr int kWindowInterstitialFrames = 3 * 60;

    LocalAds(EventsLog& log, Worker& worker, bool interactive, std::string adPlatform = "");
    // Impressions still queued on the worker are dropped.
    ~LocalAds() override;
    LocalAds(const LocalAds&) = delete;
    LocalAds& operator=(const LocalAds&) = delete;

    void SetOutcome(AdOutcome outcome) { outcome_ = outcome; }
    AdOutcome outcome() const { return outcome_; }
    void Tick();

    // The ad on screen, for the window's overlay.
    struct Showing {
        AdFormat format;
        int framesLeft;  // of the countdown; 0: waiting for Close
        bool skippable;  // Skip() would end it now
    };
    std::optional<Showing> showing() const;
    bool bannerVisible() const { return bannerShown_; }
    void Close();
    void Skip();

    void Initialize(const AdUnits& units) override;
    bool IsStarted() const override { return started_; }
    bool IsRewardedAvailable() const override;
    void ShowRewarded() override;
    bool IsInterstitialReady() const override;
    void ShowInterstitial() override;
    void LoadBanner() override;
    void ShowBanner() override;
    void DestroyBanner() override;
    void SetStartedCallback(std::function<void(const std::string&)> callback) override;
    void SetRewardedResultCallback(std::function<void(RewardedResult)> callback) override;
    void SetInterstitialClosedCallback(std::function<void()> callback) override;
    void SetImpressionCallback(
        std::function<void(const std::string&, const AdImpression&)> callback) override;

  private:
    struct Playing {
        AdFormat format;
        int framesLeft;
        bool failing;  // ends as failed when the countdown runs out
    };

    void Event(AdFormat format, const char* name);
    void Impression(AdFormat format);
    void Finish(std::optional<RewardedResult> result);

    EventsLog& log_;
    Worker& worker_;
    bool interactive_;
    std::string adPlatform_;
    AdOutcome outcome_ = AdOutcome::Finish;
    AdUnits units_;
    int startPending_ = 0;  // Initialize calls waiting for their started callback
    bool started_ = false;
    std::optional<Playing> playing_;
    bool bannerLoaded_ = false;
    bool bannerShown_ = false;

    std::function<void(const std::string&)> onStarted_;
    std::function<void(RewardedResult)> onRewarded_;
    std::function<void()> onInterstitialClosed_;
    // Shared with the queued jobs, which may run after this service is gone.
    struct ImpressionSink {
        std::mutex mutex;
        std::function<void(const std::string&, const AdImpression&)> callback;
    };
    std::shared_ptr<ImpressionSink> impressions_ = std::make_shared<ImpressionSink>();
};

}  // namespace hl
