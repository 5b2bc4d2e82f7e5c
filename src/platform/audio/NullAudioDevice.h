#pragma once
// The headless audio device: plays nothing, remembers the latest plays and the loops (for tests)
// and tells `onPlay` of each play (the services host writes {"service": "audio", "clip": "shot",
// "volume": 1.0}) and `onLoop` of each change of a loop ("start", "stop", "pause", "resume").
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "platform/audio/AudioDevice.h"

namespace hl {

class NullAudioDevice final : public AudioDevice {
  public:
    // Plays remembered: the oldest are forgotten beyond this, so a long headless session does
    // not grow with every shot it fires.
    static constexpr size_t kKeptPlays = 4096;

    using PlayListener = std::function<void(const std::string& clip, float volume)>;
    using LoopListener =
        std::function<void(const std::string& clip, float volume, const char* change)>;
    explicit NullAudioDevice(PlayListener onPlay = {}, LoopListener onLoop = {})
        : onPlay_(std::move(onPlay)), onLoop_(std::move(onLoop)) {}

    struct Played {
        std::string clip;
        float volume;
        double time;     // Time::timeD when it started
        uint64_t frame;  // Time::frameCount
        double length;   // seconds
    };

    struct Loop {
        std::string clip;
        float volume;
        bool paused;
        uint64_t startFrame;  // Time::frameCount when it started
    };

    void Play(const AudioClip& clip, float volume) override;
    int StartLoop(const AudioClip& clip, float volume) override;
    void StopLoop(int loop) override;
    void PauseLoop(int loop, bool paused) override;

    const std::deque<Played>& plays() const { return plays_; }
    // The loops sounding or paused now, by number, and how many were ever started.
    const std::map<int, Loop>& loops() const { return loops_; }
    int loopsStarted() const { return nextLoop_; }
    // How many plays sound at game time `t` (started at or before it and not yet over).
    int VoicesAt(double t) const;

  private:
    PlayListener onPlay_;
    LoopListener onLoop_;
    std::deque<Played> plays_;
    std::map<int, Loop> loops_;
    int nextLoop_ = 0;
};

}  // namespace hl
