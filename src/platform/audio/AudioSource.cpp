#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"

namespace hl {

void AudioSource::Play() {
    if (!clip.empty()) PlayOneShot(clip, 1.0f);
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    if (mute) return;
    Audio::PlayOneShot(clipName, volume * volumeScale);
}

void AudioSource::PlayOneShot(const AudioClip& audioClip, float volumeScale) {
    if (mute) return;
    Audio::PlayOneShot(audioClip, volume * volumeScale);
}

}  // namespace hl
