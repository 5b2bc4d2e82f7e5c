#include "platform/render/ParticleSystem.h"

#include "platform/core/Time.h"

namespace hl {

void ParticleSystem::Play() {
    playing_ = true;
    elapsed_ = 0;
    ++playCount;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    ++clearCount_;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

// A hidden effect must not finish its play out of sight and then be shown mid-way.
void ParticleSystem::OnDisable() {
    playing_ = false;
}

void ParticleSystem::Update() {
    if (!playing_) return;
    elapsed_ += Time::deltaTime;
    if (elapsed_ < duration) return;
    if (loop && duration > 0) {
        while (elapsed_ >= duration) elapsed_ -= duration;
    } else {
        playing_ = false;
    }
}

}  // namespace hl
