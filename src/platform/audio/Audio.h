#pragma once
// Where audio sources reach the device and the clips. The host installs them at start-up (see
// ServiceHost.h); with nothing installed every play is silently dropped. Not owned here.
#include <string_view>

namespace hl {

class AudioDevice;
class AudioLibrary;
struct AudioClip;

class Audio {
  public:
    static void Install(AudioDevice* device, const AudioLibrary* clips);
    static AudioDevice* device();
    static const AudioLibrary* clips();

    // Plays the clip of that name once; an unknown name is reported once (a warning in the
    // game's log) and then ignored.
    static void PlayOneShot(std::string_view clip, float volume);
    static void PlayOneShot(const AudioClip& clip, float volume);
    // The clip of that name, reported as PlayOneShot does when unknown; null also when nothing
    // is installed (quietly then).
    static const AudioClip* Find(std::string_view clip);
};

}  // namespace hl
