#pragma once
// Plays the clips set below its object (see AnimationClip): one clip at a time, advanced every
// Update by scaled game time times `speed`. Disabling the component pauses the clip where it
// is; enabling it resumes. A clip that does not loop holds its last pose and stops at its end.
// Events fire when the clip's time passes theirs: each once per pass of a looping clip, after
// the pose of the frame is applied; an event that plays or stops this player ends the frame's
// advance there.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace hl {

class AnimationClip;

class AnimationPlayer final : public Component {
  public:
    std::string playOnStart;  // clip played at Start; empty: none
    float speed = 1;          // [>= 0]

    // Run state.
    std::string clip;  // the clip playing, or the last one played
    float time = 0;    // [s] within the clip
    bool isPlaying = false;

    // Starts the clip from its beginning (also when it is playing) and applies its first pose.
    // An unknown name stops the player.
    void Play(const std::string& name);
    void Stop();
    AnimationClip* FindClip(std::string_view name) const;

    // Moves the playing clip on by dt seconds of clip time (before `speed`).
    void Advance(float dt);

    void Start() override;
    void Update() override;

  private:
    void ApplyPose(const AnimationClip& c, float at);
    // Fires the events in [from, to), or [from, to] when closed; false when one of them
    // replaced or stopped the clip.
    bool FireEvents(const AnimationClip& c, float from, float to, bool closed);

    uint64_t serial_ = 0;  // changes with every Play and Stop
};

}  // namespace hl
