#pragma once
// Sound through SDL2_mixer, for the window. Each clip's samples (read once, by AudioClip) are
// converted once to the mixer's format and then played on a free mixer channel, so one-shots
// overlap up to kChannels at a time (beyond that a play is dropped: a missing effect is better than
// a cut one). Loops have kLoopChannels channels of their own, which one-shots never take.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;

namespace hl {

class MixerAudioDevice final : public AudioDevice {
  public:
    static constexpr int kChannels = 16;
    static constexpr int kLoopChannels = 2;

    // Opens the default audio output; null with `error` when there is none.
    static std::unique_ptr<MixerAudioDevice> Open(std::string& error);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    void Play(const AudioClip& clip, float volume) override;
    int StartLoop(const AudioClip& clip, float volume) override;
    void StopLoop(int loop) override;
    void PauseLoop(int loop, bool paused) override;
    // Channels sounding now, loops too.
    int playing() const;

  private:
    MixerAudioDevice() = default;

    struct Sound {
        Mix_Chunk* chunk = nullptr;  // null: the mixer cannot play it
        std::vector<uint8_t> pcm;    // in the mixer's format; the chunk points into it
    };
    static Sound Convert(const AudioClip& clip);
    const Sound& SoundOf(const AudioClip& clip);

    std::map<std::string, Sound> sounds_;  // by file path, or name for clips made in memory
    std::set<std::string> refusedLoops_;   // told once each
};

}  // namespace hl
