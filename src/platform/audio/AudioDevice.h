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

    // Starts `clip` over and over, its first sample straight after its last, until StopLoop.
    // Returns the loop's number (>= 0), or -1 when it cannot be played. Loops do not take the
    // room of one-shots, nor one-shots theirs.
    virtual int StartLoop(const AudioClip& clip, float volume) = 0;
    virtual void StopLoop(int loop) = 0;
    // A paused loop keeps its place and goes on from there.
    virtual void PauseLoop(int loop, bool paused) = 0;
};

}  // namespace hl
