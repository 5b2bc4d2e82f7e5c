/*
 * Turns a source's settings into calls on Audio: one-shots pass the mute check, then the limiter,
 * then play at the product of both volumes. Loops bypass the limiter and are tracked by clip name
 * in Audio, so Stop, Pause and isPlaying act on whatever `clip` names at that moment.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Time.h"

namespace hl {

void AudioSource::Play() {
    if (clip.empty()) return;
    if (!loop) {
        PlayOneShot(clip, 1.0f);
        return;
    }
    if (mute || Audio::IsLooping(clip)) return;
    if (const AudioClip* c = Audio::Find(clip)) Audio::StartLoop(*c, volume);
}

void AudioSource::Stop() {
    Audio::StopLoop(clip);
}

void AudioSource::Pause() {
    Audio::PauseLoop(clip, true);
}

void AudioSource::UnPause() {
    Audio::PauseLoop(clip, false);
}

bool AudioSource::isPlaying() const {
    return Audio::IsLooping(clip) && !Audio::IsLoopPaused(clip);
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    if (mute) return;
    if (const AudioClip* c = Audio::Find(clipName)) PlayOneShot(*c, volumeScale);
}

void AudioSource::PlayOneShot(const AudioClip& audioClip, float volumeScale) {
    if (mute) return;
    // Real time: a sound keeps sounding while the game is paused or slowed.
    if (!limiter_.Admit(audioClip.name, Time::unscaledTimeD, audioClip.length(), voiceLimit,
                        minInterval))
        return;
    Audio::PlayOneShot(audioClip, volume * volumeScale);
}

}  // namespace hl
