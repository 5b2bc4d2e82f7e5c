/*
 * Plays clips through SDL2_mixer. Open brings up SDL audio, then the mixer, then splits the
 * channels between loops and one-shots; the destructor undoes this in reverse. Both kinds of play
 * get their chunk from SoundOf, which converts a clip on first use and keeps the result. A loop's
 * number is simply its mixer channel.
 */
#include "platform/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace hl {

namespace {

// A sound server to talk to or a sound card to open. Without either, ALSA prints its own
// complaints on stderr before failing; one line of ours says the same.
bool HasSoundOutput() {
    // A variable that is set but empty counts as unset.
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
        // No device object exists yet to do this in its destructor, so the subsystem is released
        // here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Channels 0 to kLoopChannels - 1 are the loops': a free-channel search passes them by.
    Mix_AllocateChannels(kLoopChannels + kChannels);
    Mix_ReserveChannels(kLoopChannels);
    return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice());
}

MixerAudioDevice::~MixerAudioDevice() {
    // Channels must fall silent before their chunks are freed, and the mixer must close before
    // sounds_ is destroyed, since the chunks point into its pcm buffers.
    Mix_HaltChannel(-1);
    for (auto& [key, sound] : sounds_)
        if (sound.chunk) Mix_FreeChunk(sound.chunk);  // the samples stay ours
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudioDevice::playing() const {
    return Mix_Playing(-1);
}

// The clip's samples, already read and decoded by AudioClip, converted to the mixer's format:
// each file is read once.
MixerAudioDevice::Sound MixerAudioDevice::Convert(const AudioClip& clip) {
    Sound sound;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // An empty clip, or a mixer that is not open, gives a Sound with a null chunk, which callers
    // take as unplayable.
    if (clip.samples.empty() || Mix_QuerySpec(&rate, &format, &channels) == 0) return sound;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate,
                          format, static_cast<Uint8>(channels), rate) < 0) {
        Log::Warning("audio: " + clip.name +
                     ": the mixer cannot play its format: " + SDL_GetError());
        return sound;
    }
    const size_t bytes = clip.samples.size() * sizeof(int16_t);
    // SDL converts in place, so the buffer needs room for the largest intermediate result,
    // len_mult times the input. Mono 16-bit at 22050 Hz going to stereo 16-bit at 44100 Hz, for
    // instance, grows about fourfold: 1000 bytes become some 4000.
    sound.pcm.assign(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)), 0);
    std::memcpy(sound.pcm.data(), clip.samples.data(), bytes);
    cvt.buf = sound.pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Warning("audio: " + clip.name +
                     ": cannot convert it for the mixer: " + SDL_GetError());
        sound.pcm.clear();
        return sound;
    }
    // Cut to the converted length, or the spare room would play as a tail. This must precede the
    // chunk, which keeps a pointer to the data.
    sound.pcm.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes);
    // The mixer does not copy these bytes. The Sound may be moved, as a moved vector keeps its
    // buffer, but a copy's chunk would still point into the original.
    sound.chunk = Mix_QuickLoad_RAW(sound.pcm.data(), static_cast<Uint32>(sound.pcm.size()));
    return sound;
}

const MixerAudioDevice::Sound& MixerAudioDevice::SoundOf(const AudioClip& clip) {
    const std::string& key = clip.path.empty() ? clip.name : clip.path;
    auto it = sounds_.find(key);
    // Failed conversions are stored too, so a bad clip is tried and warned about only once.
    if (it == sounds_.end()) it = sounds_.emplace(key, Convert(clip)).first;
    return it->second;
}

void MixerAudioDevice::Play(const AudioClip& clip, float volume) {
    Mix_Chunk* chunk = SoundOf(clip).chunk;
    if (!chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) return;  // every channel busy
    // Scales [0, 1] to the mixer's 0 to 128: 0.5 becomes 64.
    Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

int MixerAudioDevice::StartLoop(const AudioClip& clip, float volume) {
    Mix_Chunk* chunk = SoundOf(clip).chunk;
    if (!chunk) return -1;
    for (int channel = 0; channel < kLoopChannels; ++channel) {
        if (Mix_Playing(channel)) continue;  // a paused loop still holds its channel
        // Volume first: the mixer may start on the channel before this call returns.
        Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
        // A count of -1 repeats without end.
        return Mix_PlayChannel(channel, chunk, -1) == channel ? channel : -1;
    }
    if (refusedLoops_.insert(clip.name).second)
        Log::Warning("audio: " + clip.name + ": every loop channel is taken; it does not play");
    return -1;
}

void MixerAudioDevice::StopLoop(int loop) {
    // The range check matters for -1, which StartLoop returns on failure: to the mixer it means
    // every channel, so one-shots would be cut as well.
    if (loop >= 0 && loop < kLoopChannels) Mix_HaltChannel(loop);
}

void MixerAudioDevice::PauseLoop(int loop, bool paused) {
    if (loop < 0 || loop >= kLoopChannels) return;
    if (paused)
        Mix_Pause(loop);
    else
        Mix_Resume(loop);
}

}  // namespace hl
