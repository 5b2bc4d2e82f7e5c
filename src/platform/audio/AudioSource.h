#pragma once
// Plays sounds from its object. Clips are named as in data/audio ("shot" for shot.wav).
#include <string>

#include "platform/core/Component.h"

namespace hl {

struct AudioClip;

class AudioSource final : public Component {
  public:
    std::string clip;  // what Play() plays; empty: nothing
    float volume = 1;  // [0, 1], scales every play of this source
    bool mute = false;

    void Play();
    // Starts `clip` once on top of whatever this source is already playing (nothing is stopped
    // or replaced), at volume * volumeScale.
    void PlayOneShot(const std::string& clipName, float volumeScale);
    void PlayOneShot(const std::string& clipName) { PlayOneShot(clipName, 1.0f); }
    void PlayOneShot(const AudioClip& audioClip, float volumeScale = 1.0f);
};

}  // namespace hl
