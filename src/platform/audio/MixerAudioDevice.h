#pragma once
// Sound through SDL2_mixer, for the window. Each clip is decoded once from its WAV file and then
// played on a free mixer channel, so one-shots overlap up to kChannels at a time (beyond that a
// play is dropped: a missing effect is better than a cut one).
#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;

namespace hl {

class MixerAudioDevice final : public AudioDevice {
  public:
    static constexpr int kChannels = 16;

    // Opens the default audio output; null with `error` when there is none.
    static std::unique_ptr<MixerAudioDevice> Open(std::string& error);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    void Play(const AudioClip& clip, float volume) override;
    // Channels sounding now.
    int playing() const;

  private:
    MixerAudioDevice() = default;

    std::map<std::string, Mix_Chunk*> chunks_;  // by file path; null: could not be decoded
};

}  // namespace hl
