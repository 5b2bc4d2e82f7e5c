#pragma once
// A burst of particles. Only its timing is simulated here: a play lasts `duration` seconds of
// game time unless it loops. playOnAwake starts a play at every OnEnable, so a pooled effect
// that is shown again plays again.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hl {

class ParticleSystem final : public Component {
  public:
    bool playOnAwake = true;
    bool loop = false;
    float duration = 1;
    int burstCount = 20;
    Color startColor;
    float startSize = 0.2f;
    float startSpeed = 3;
    float lifetime = 0.6f;
    int playCount = 0;  // plays started so far

    void Play();  // restarts when already playing
    void Stop();
    void Clear();  // drops the particles alive now; playing state is kept
    bool isPlaying() const { return playing_; }
    float playTime() const { return elapsed_; }  // seconds into the current play
    int clearCount() const { return clearCount_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    bool playing_ = false;
    float elapsed_ = 0;
    int clearCount_ = 0;
};

}  // namespace hl
