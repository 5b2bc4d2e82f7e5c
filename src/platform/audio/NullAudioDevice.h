#pragma once
// The headless audio device: plays nothing, remembers the latest plays (for tests) and, given an
// events log, writes {"service": "audio", "clip": "shot", "volume": 1.0} per play.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace hl {

class EventsLog;

class NullAudioDevice final : public AudioDevice {
  public:
    // Plays remembered: the oldest are forgotten beyond this, so a long headless session does
    // not grow with every shot it fires.
    static constexpr size_t kKeptPlays = 4096;

    explicit NullAudioDevice(EventsLog* log = nullptr) : log_(log) {}

    struct Played {
        std::string clip;
        float volume;
        double time;     // Time::timeD when it started
        uint64_t frame;  // Time::frameCount
        double length;   // seconds
    };

    void Play(const AudioClip& clip, float volume) override;

    const std::deque<Played>& plays() const { return plays_; }
    // How many plays sound at game time `t` (started at or before it and not yet over).
    int VoicesAt(double t) const;

  private:
    EventsLog* log_;
    std::deque<Played> plays_;
};

}  // namespace hl
