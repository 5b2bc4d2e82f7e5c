#include "platform/audio/Audio.h"

#include <algorithm>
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

}  // namespace

void Audio::Install(AudioDevice* device, const AudioLibrary* clips) {
    currentDevice = device;
    currentClips = clips;
    reportedMissing.clear();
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

}  // namespace hl
