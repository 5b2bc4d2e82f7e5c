#pragma once
// The outside services and audio of one run, set up from the command line:
//
//   ServiceOptions o;
//   o.saveDir = saveDir; o.eventsFile = ...;  // --events, --remote-config, --ads
//   o.servicesFile = FindDataFile("data/services.json");
//   o.audioFolder = FindDataFile("data/audio");
//   std::string error;
//   auto services = StartServices(o, error);  // null: print error, exit 2
//   services->Attach(scene);                  // ticks at the start of every frame
//
// StartServices opens the events log, loads the remote configuration (a damaged file is a
// warning, not an error), services.json and the clips, and installs Services and Audio. The
// host must outlive the frames of the scene it is attached to; its destructor runs the worker's
// last jobs, uninstalls everything and joins the worker thread.
#include <memory>
#include <string>

#include "platform/services/RemoteConfig.h"
#include "platform/services/ServiceConfig.h"

namespace hl {

class AudioDevice;
class AudioLibrary;
class EventsLog;
class LocalAds;
class LocalAnalytics;
class LocalAttribution;
class LocalHaptics;
class LocalRevenueAnalytics;
class NullAudioDevice;
class Scene;
class Worker;

struct ServiceOptions {
    std::string saveDir;                // folder of the default events log and remote values
    std::string eventsFile;             // --events; empty: <saveDir>/events.jsonl
    std::string remoteConfigFile;       // --remote-config; empty: <saveDir>/remote_config.json
    std::string adsOutcome = "finish";  // --ads: finish, skip, fail or none
    std::string servicesFile;           // data/services.json; empty: no identifiers
    std::string audioFolder;            // data/audio; empty: no clips
    bool headless = true;               // false: ads wait for the player, sound through SDL2_mixer
};

class ServiceHost {
  public:
    ~ServiceHost();
    ServiceHost(const ServiceHost&) = delete;
    ServiceHost& operator=(const ServiceHost&) = delete;

    // The host of this run, or null.
    static ServiceHost* Current();

    // Ticks at the start of every frame of `scene` (call once per scene).
    void Attach(Scene& scene);
    // What a frame start does: delivers due ad callbacks, then runs the worker's queued jobs.
    void Tick();

    EventsLog& events() { return *events_; }
    LocalAds& ads() { return *ads_; }
    LocalRevenueAnalytics& revenueAnalytics() { return *revenueAnalytics_; }
    Worker& worker() { return *worker_; }
    const RemoteConfig& remoteConfig() const { return remoteConfig_; }
    const ServiceConfig& config() const { return config_; }
    // The null device when headless (or when the window has no audio output), else null.
    NullAudioDevice* nullAudio() { return nullAudio_; }

  private:
    friend std::unique_ptr<ServiceHost> StartServices(const ServiceOptions&, std::string&);
    ServiceHost();

    std::unique_ptr<EventsLog> events_;
    RemoteConfig remoteConfig_;
    ServiceConfig config_;
    std::unique_ptr<Worker> worker_;
    std::unique_ptr<LocalAds> ads_;
    std::unique_ptr<LocalAnalytics> analytics_;
    std::unique_ptr<LocalRevenueAnalytics> revenueAnalytics_;
    std::unique_ptr<LocalAttribution> attribution_;
    std::unique_ptr<LocalHaptics> haptics_;
    std::unique_ptr<AudioLibrary> clips_;
    std::unique_ptr<AudioDevice> audio_;
    NullAudioDevice* nullAudio_ = nullptr;
};

// Null with `error` (one problem a line, each naming the file or option) when a file cannot be
// opened or read, or an option is wrong.
std::unique_ptr<ServiceHost> StartServices(const ServiceOptions& options, std::string& error);

}  // namespace hl
