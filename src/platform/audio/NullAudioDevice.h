#pragma once
// The headless audio device: plays nothing, remembers the latest plays (for tests) and tells
// `onPlay` of each (the services host writes {"service": "audio", "clip": "shot", "volume": 1.0}).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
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
    explicit NullAudioDevice(PlayListener onPlay = {}) : onPlay_(std::move(onPlay)) {}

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
    PlayListener onPlay_;
    std::deque<Played> plays_;
};

}  // namespace hl
