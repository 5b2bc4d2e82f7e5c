#pragma once
// Where audio sources reach the device and the clips. The host installs them at start-up (see
// ServiceHost.h); with nothing installed every play is silently dropped. Not owned here.
// Installing another device forgets the loops of the last one (which stop with it).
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

    // Looping clips, one loop per clip. A loop belongs to the device, not to whoever started
    // it: it plays on across scene loads until it is stopped, so music carries on from one
    // level into the next. Starting a clip that already loops changes nothing (no restart).
    static void StartLoop(const AudioClip& clip, float volume);
    static void StopLoop(std::string_view clip);
    static void PauseLoop(std::string_view clip, bool paused);
    static bool IsLooping(std::string_view clip);  // started and not stopped, paused or not
    static bool IsLoopPaused(std::string_view clip);
};

}  // namespace hl
