/*
 * Builds the local services, publishes them through Services and Audio, and takes them down again.
 * StartServices first gathers every setup error and returns null if there are any, so nothing is
 * installed by a failed start. After that it creates the services around one events log and one
 * worker, installs them, then loads the remote config and opens audio. Attach lets a scene tick
 * the current host each frame, and the destructor undoes the installation.
 */
#include "platform/services/ServiceHost.h"

#include <filesystem>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/EventsLog.h"
#include "platform/services/LocalAds.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalAttribution.h"
#include "platform/services/LocalHaptics.h"
#include "platform/services/LocalRevenueAnalytics.h"
#include "platform/services/Services.h"
#include "platform/services/Worker.h"

namespace hl {

namespace {

// Set only by a successful StartServices and cleared by that host's destructor; it does not own
// the host.
ServiceHost* current = nullptr;

std::string InFolder(const std::string& folder, const char* file) {
    return (std::filesystem::path(folder) / file).string();
}

}  // namespace

ServiceHost::ServiceHost() = default;

ServiceHost::~ServiceHost() {
    // Last jobs first: they may still call the installed services.
    if (worker_) worker_->RunPending();
    // If a newer host has taken over, the installed services are its own and must stay.
    if (current == this) {
        Services::Uninstall();
        Audio::Install(nullptr, nullptr);
        current = nullptr;
    }
    ads_.reset();  // its callbacks may refer to the rest
    // Destroyed here, while events_ still exists, because worker jobs write to the log through a
    // plain pointer.
    worker_.reset();
}

ServiceHost* ServiceHost::Current() {
    return current;
}

// The hook stays in the scene and keeps no pointer to this host, so it ticks whichever host is
// current when the phase runs.
void ServiceHost::Attach(Scene& scene) {
    // Through Current(), so a scene stepped after the host is gone does nothing.
    scene.AddPhaseHook(Phase::Input, [](Scene&) {
        if (ServiceHost* host = ServiceHost::Current()) host->Tick();
    });
}

void ServiceHost::Tick() {
    events_->PublishClock();
    // Ads go before the worker, so jobs posted by ad callbacks in this frame are already queued
    // when RunPending is called.
    ads_->Tick();
    worker_->RunPending();
}

std::unique_ptr<ServiceHost> StartServices(const ServiceOptions& options, std::string& error) {
    error.clear();
    // Joins problems with line breaks, so a bad --ads value and a damaged services file are both
    // reported from one start.
    auto addError = [&](const std::string& line) {
        if (!error.empty()) error += '\n';
        error += line;
    };

    AdOutcome outcome = AdOutcome::Finish;
    if (!ParseAdOutcome(options.adsOutcome, outcome))
        addError("--ads: unknown outcome '" + options.adsOutcome +
                 "' (finish, skip, fail or none)");

    std::unique_ptr<ServiceHost> host(new ServiceHost());
    if (!options.servicesFile.empty()) {
        DataErrors errors;
        if (!ServiceConfig::Load(options.servicesFile, host->config_, errors))
            for (const auto& e : errors) addError(e.ToString());
    }
    host->clips_ = std::make_unique<AudioLibrary>();
    if (!options.audioFolder.empty()) {
        DataErrors errors;
        if (!host->clips_->LoadFolder(options.audioFolder, errors))
            for (const auto& e : errors) addError(e.ToString());
    }
    // An explicit events file wins; otherwise the log is events.jsonl in the save folder.
    const std::string eventsPath = !options.eventsFile.empty()
                                       ? options.eventsFile
                                       : InFolder(options.saveDir, "events.jsonl");
    std::string openError;
    host->events_ = EventsLog::OpenFile(eventsPath, openError);
    if (!host->events_) addError(openError);
    // Last point of failure: from here on problems are only warnings. The host dropped here has no
    // worker yet and is not current, so its destructor leaves an installed host alone.
    if (!error.empty()) return nullptr;

    EventsLog& log = *host->events_;
    host->worker_ = std::make_unique<Worker>();
    host->ads_ = std::make_unique<LocalAds>(log, *host->worker_, !options.headless,
                                            host->config_.adPlatform);
    host->ads_->SetOutcome(outcome);
    host->analytics_ = std::make_unique<LocalAnalytics>(log);
    host->revenueAnalytics_ = std::make_unique<LocalRevenueAnalytics>(log, *host->worker_);
    host->attribution_ = std::make_unique<LocalAttribution>(log);
    host->haptics_ = std::make_unique<LocalHaptics>(log);

    // Services receives plain pointers, so the host returned to the caller must stay alive while
    // they are in use.
    Services::Install({host->ads_.get(), host->analytics_.get(), host->revenueAnalytics_.get(),
                       host->attribution_.get(), host->haptics_.get(), &host->remoteConfig_,
                       &host->config_, &log});
    current = host.get();

    // From here on warnings also reach the events log.
    const bool explicitRemote = !options.remoteConfigFile.empty();
    const std::string remotePath =
        explicitRemote ? options.remoteConfigFile : InFolder(options.saveDir, "remote_config.json");
    std::string warning;
    std::error_code ec;
    // Load treats a missing file as normal, which suits the default path; a file that was asked
    // for by name deserves a warning.
    if (explicitRemote && !std::filesystem::exists(remotePath, ec))
        Log::Warning("remote config: " + remotePath + ": no such file; no remote values are used");
    host->remoteConfig_.Load(remotePath, warning);
    if (!warning.empty()) Log::Warning(warning);

    std::string audioError;
    if (!options.headless) host->audio_ = MixerAudioDevice::Open(audioError);
    // Reached without a device when headless, where audioError is empty and no warning is due, or
    // when opening the mixer failed.
    if (!host->audio_) {
        if (!audioError.empty()) Log::Warning(audioError + "; playing without sound");
        // Logs clips instead of playing them. The lambdas refer to the log that events_ owns, so
        // they stay valid after this function returns, but not beyond the host's log.
        auto null = std::make_unique<NullAudioDevice>(
            [&log](const std::string& clip, float volume) {
                log.Write("audio", Json{{"clip", clip}, {"volume", volume}});
            },
            [&log](const std::string& clip, float volume, const char* change) {
                log.Write("audio", Json{{"clip", clip}, {"volume", volume}, {"loop", change}});
            });
        // Taken before the move below empties `null`; audio_ remains the owner.
        host->nullAudio_ = null.get();
        host->audio_ = std::move(null);
    }
    Audio::Install(host->audio_.get(), host->clips_.get());
    return host;
}

}  // namespace hl
