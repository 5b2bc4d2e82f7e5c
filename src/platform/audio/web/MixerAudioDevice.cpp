// The web edition's sound: Web Audio (AudioDeviceBridge.js). Each clip's samples go over once
// and become an AudioBuffer; a play starts a buffer source through its own gain. The browser
// keeps the context suspended until the player first touches the page, which resumes it. Loops
// are looping buffer sources of their own, outside the count of one-shots.
#include "platform/audio/MixerAudioDevice.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/AudioClip.h"

extern "C" {
int hl_audio_open();
int hl_audio_clip(const int16_t* samples, int frames, int channels, int rate);
void hl_audio_play(int clip, float volume);
int hl_audio_loop(int clip, float volume);
void hl_audio_loop_stop(int loop);
void hl_audio_loop_pause(int loop, int paused);
int hl_audio_playing();
}

namespace hl {

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string& error) {
    if (!hl_audio_open()) {
        error = "audio: this browser has no Web Audio";
        return nullptr;
    }
    return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice());
}

MixerAudioDevice::~MixerAudioDevice() = default;

MixerAudioDevice::Sound MixerAudioDevice::Convert(const AudioClip& clip) {
    Sound s;
    const int frames = static_cast<int>(clip.samples.size()) / std::max(clip.channels, 1);
    const int id = frames > 0
                       ? hl_audio_clip(clip.samples.data(), frames, clip.channels, clip.sampleRate)
                       : -1;
    // The bridge's buffer number stands where the mixer's chunk stands on the desktop.
    s.pcm.assign(reinterpret_cast<const uint8_t*>(&id), reinterpret_cast<const uint8_t*>(&id + 1));
    return s;
}

const MixerAudioDevice::Sound& MixerAudioDevice::SoundOf(const AudioClip& clip) {
    const std::string& key = clip.path.empty() ? clip.name : clip.path;
    auto it = sounds_.find(key);
    if (it == sounds_.end()) it = sounds_.emplace(key, Convert(clip)).first;
    return it->second;
}

namespace {

int BufferOf(const std::vector<uint8_t>& pcm) {
    int id = -1;
    std::memcpy(&id, pcm.data(), sizeof id);
    return id;
}

}  // namespace

void MixerAudioDevice::Play(const AudioClip& clip, float volume) {
    const int id = BufferOf(SoundOf(clip).pcm);
    if (id >= 0 && playing() < kChannels) hl_audio_play(id, volume);
}

int MixerAudioDevice::StartLoop(const AudioClip& clip, float volume) {
    const int id = BufferOf(SoundOf(clip).pcm);
    return id >= 0 ? hl_audio_loop(id, volume) : -1;
}

void MixerAudioDevice::StopLoop(int loop) {
    hl_audio_loop_stop(loop);
}

void MixerAudioDevice::PauseLoop(int loop, bool paused) {
    hl_audio_loop_pause(loop, paused ? 1 : 0);
}

int MixerAudioDevice::playing() const {
    return hl_audio_playing();
}

}  // namespace hl
