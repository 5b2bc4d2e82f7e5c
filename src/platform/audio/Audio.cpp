/*
 * Holds the installed device, the clip library and the table of running loops as state shared by
 * all callers. Plays by name are resolved through Find, and volumes are clamped to 0-1 before they
 * reach the device. Loops are filed under the clip name with the number the device gave them, so
 * callers can stop or pause one by name alone.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/core/Log.h"

namespace hl {

namespace {

AudioDevice* currentDevice = nullptr;
const AudioLibrary* currentClips = nullptr;
std::set<std::string, std::less<>> reportedMissing;

struct Loop {
    int number = -1;
    bool paused = false;
};
// The transparent comparator std::less<> lets find take a string_view without building a string.
std::map<std::string, Loop, std::less<>> loops;  // by clip name

}  // namespace

void Audio::Install(AudioDevice* device, const AudioLibrary* clips) {
    currentDevice = device;
    currentClips = clips;
    reportedMissing.clear();
    // The stored numbers were issued by the previous device and mean nothing to the new one.
    loops.clear();
}

AudioDevice* Audio::device() {
    return currentDevice;
}
const AudioLibrary* Audio::clips() {
    return currentClips;
}

const AudioClip* Audio::Find(std::string_view name) {
    if (!currentDevice) return nullptr;
    const AudioClip* clip = currentClips ? currentClips->Find(name) : nullptr;
    // The insertion succeeds only for a name not yet in the set, which limits the warning to one
    // per name until the next Install.
    if (!clip && reportedMissing.insert(std::string(name)).second)
        Log::Warning("audio: no clip named '" + std::string(name) + "' in data/audio");
    return clip;
}

void Audio::PlayOneShot(std::string_view name, float volume) {
    if (const AudioClip* clip = Find(name)) PlayOneShot(*clip, volume);
}

void Audio::PlayOneShot(const AudioClip& clip, float volume) {
    if (currentDevice) currentDevice->Play(clip, std::clamp(volume, 0.0f, 1.0f));
}

void Audio::StartLoop(const AudioClip& clip, float volume) {
    if (!currentDevice || loops.contains(clip.name)) return;
    const int number = currentDevice->StartLoop(clip, std::clamp(volume, 0.0f, 1.0f));
    // A negative number means no loop was started. Nothing is recorded then, so a later call tries
    // again.
    if (number >= 0) loops[clip.name] = Loop{number, false};
}

void Audio::StopLoop(std::string_view clip) {
    auto it = loops.find(clip);
    if (it == loops.end()) return;
    if (currentDevice) currentDevice->StopLoop(it->second.number);
    loops.erase(it);
}

void Audio::PauseLoop(std::string_view clip, bool paused) {
    auto it = loops.find(clip);
    // Repeating the current state stops here, so a caller may ask on every frame and the device
    // hears only of changes.
    if (it == loops.end() || it->second.paused == paused) return;
    it->second.paused = paused;
    if (currentDevice) currentDevice->PauseLoop(it->second.number, paused);
}

bool Audio::IsLooping(std::string_view clip) {
    return loops.find(clip) != loops.end();
}

bool Audio::IsLoopPaused(std::string_view clip) {
    auto it = loops.find(clip);
    return it != loops.end() && it->second.paused;
}

}  // namespace hl
