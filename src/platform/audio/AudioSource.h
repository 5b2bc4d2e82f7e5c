#pragma once
// Plays sounds from its object. Clips are named as in data/audio ("shot" for shot.wav).
#include <string>

#include "platform/audio/VoiceLimiter.h"
#include "platform/core/Component.h"

namespace hl {

struct AudioClip;

class AudioSource final : public Component {
  public:
    std::string clip;  // what Play() plays; empty: nothing
    float volume = 1;  // [0, 1], scales every play of this source
    bool mute = false;
    // Play() starts `clip` looping (Audio::StartLoop): the loop outlives the source, so that
    // the same source in the next scene carries it on without a gap, until Stop().
    bool loop = false;
    // Per clip: at most voiceLimit plays of one clip sounding at once (0: no limit) and at
    // least minInterval seconds of real time between two of its starts (0: none). A play over
    // either limit is dropped.
    int voiceLimit = 0;
    float minInterval = 0;

    // A one-shot of `clip`; with `loop`, its loop, unless the clip already loops (then it goes
    // on where it is).
    void Play();
    // The loop of `clip`, if it plays: Stop ends it, Pause holds it where it is.
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;  // the loop of `clip` sounds (started and not paused)
    // Starts `clip` once on top of whatever this source is already playing (nothing is stopped
    // or replaced), at volume * volumeScale, unless the clip is at its limits.
    void PlayOneShot(const std::string& clipName, float volumeScale);
    void PlayOneShot(const std::string& clipName) { PlayOneShot(clipName, 1.0f); }
    void PlayOneShot(const AudioClip& audioClip, float volumeScale = 1.0f);

  private:
    VoiceLimiter limiter_;
};

}  // namespace hl
