#include "platform/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace hl {

namespace {

// A sound server to talk to or a sound card to open. Without either, ALSA prints its own
// complaints on stderr before failing; one line of ours says the same.
bool HasSoundOutput() {
    for (const char* name : {"SDL_AUDIODRIVER", "PULSE_SERVER", "PIPEWIRE_REMOTE"})
        if (const char* v = std::getenv(name); v && *v) return true;
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        const std::filesystem::path dir(run);
        return std::filesystem::exists(dir / "pulse" / "native", ec) ||
               std::filesystem::exists(dir / "pipewire-0", ec);
    }
    return false;
}

}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string& error) {
    if (!HasSoundOutput()) {
        error = "audio: no sound card or sound server";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("audio: no audio output: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("audio: cannot open the mixer: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice());
}

MixerAudioDevice::~MixerAudioDevice() {
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudioDevice::playing() const {
    return Mix_Playing(-1);
}

void MixerAudioDevice::Play(const AudioClip& clip, float volume) {
    if (clip.path.empty()) return;  // made in memory: nothing for the mixer to read
    auto it = chunks_.find(clip.path);
    if (it == chunks_.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(clip.path.c_str(), "rb"), 1);
        if (!chunk)
            Log::Warning("audio: " + clip.path + ": the mixer cannot decode it: " + Mix_GetError());
        it = chunks_.emplace(clip.path, chunk).first;
    }
    if (!it->second) return;
    const int channel = Mix_PlayChannel(-1, it->second, 0);
    if (channel < 0) return;  // every channel busy
    Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

}  // namespace hl
