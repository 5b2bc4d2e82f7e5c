#include "platform/audio/NullAudioDevice.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Time.h"

namespace hl {

void NullAudioDevice::Play(const AudioClip& clip, float volume) {
    if (plays_.size() >= kKeptPlays) plays_.pop_front();
    plays_.push_back({clip.name, volume, Time::timeD, Time::frameCount, clip.length()});
    if (onPlay_) onPlay_(clip.name, volume);
}

int NullAudioDevice::VoicesAt(double t) const {
    int n = 0;
    for (const auto& p : plays_)
        if (p.time <= t && t < p.time + p.length) ++n;
    return n;
}

}  // namespace hl
