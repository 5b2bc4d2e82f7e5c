/*
 * Describes AudioSource to the type registry, binding names to its public settings and playback
 * methods.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Reflect.h"

namespace hl {

void RegisterAudioTypes(TypeRegistry& registry) {
    using OneShot = void (AudioSource::*)(const std::string&);
    using OneShotScaled = void (AudioSource::*)(const std::string&, float);
    // PlayOneShot is overloaded, so its bare address is ambiguous and each cast picks one
    // signature. Both are registered under one name, differing in argument count; the overload
    // taking an AudioClip is not registered.
    registry.Type<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("mute", &AudioSource::mute)
        .Field("loop", &AudioSource::loop)
        .Field("voiceLimit", &AudioSource::voiceLimit)
        .Field("minInterval", &AudioSource::minInterval)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("PlayOneShot", static_cast<OneShot>(&AudioSource::PlayOneShot))
        .Method("PlayOneShot", static_cast<OneShotScaled>(&AudioSource::PlayOneShot));
}

}  // namespace hl
