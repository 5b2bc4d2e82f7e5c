/*
 * Stands in for a real output by keeping records: one-shots go into a bounded queue stamped with
 * game time and frame, loops into a map under ever-increasing numbers. Listeners are told after
 * the record has changed.
 */
#include "platform/audio/NullAudioDevice.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Time.h"

namespace hl {

void NullAudioDevice::Play(const AudioClip& clip, float volume) {
    if (plays_.size() >= kKeptPlays) plays_.pop_front();
    plays_.push_back({clip.name, volume, Time::timeD, Time::frameCount, clip.length()});
    if (onPlay_) onPlay_(clip.name, volume);
}

int NullAudioDevice::StartLoop(const AudioClip& clip, float volume) {
    const int number = nextLoop_++;
    loops_[number] = Loop{clip.name, volume, false, Time::frameCount};
    if (onLoop_) onLoop_(clip.name, volume, "start");
    return number;
}

void NullAudioDevice::StopLoop(int loop) {
    auto it = loops_.find(loop);
    if (it == loops_.end()) return;
    // Copied because erasing the entry destroys the name the listener is about to receive.
    const Loop gone = it->second;
    loops_.erase(it);
    if (onLoop_) onLoop_(gone.clip, gone.volume, "stop");
}

void NullAudioDevice::PauseLoop(int loop, bool paused) {
    auto it = loops_.find(loop);
    if (it == loops_.end() || it->second.paused == paused) return;
    it->second.paused = paused;
    if (onLoop_) onLoop_(it->second.clip, it->second.volume, paused ? "pause" : "resume");
}

int NullAudioDevice::VoicesAt(double t) const {
    int n = 0;
    // The end is exclusive: a play at 2.0 lasting 0.5 counts at 2.4 but not at 2.5.
    for (const auto& p : plays_)
        if (p.time <= t && t < p.time + p.length) ++n;
    return n;
}

}  // namespace hl
