#pragma once
// Where sounds go: the null device when headless (it records what was played), SDL2_mixer in a
// window. Called on the loop's thread only.
#include <string>

namespace hl {

struct AudioClip;

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Starts `clip` once, on top of whatever is playing. `volume` in [0, 1].
    virtual void Play(const AudioClip& clip, float volume) = 0;
};

}  // namespace hl
